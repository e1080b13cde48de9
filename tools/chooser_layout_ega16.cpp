// Colour chooser layout 3 (16 colours, 200 lines, 320 or 640 wide): a column of the
// 16 attributes, a column of the 16 palette values, and a swatch between them. Up
// and Down walk the active column; Left and Right switch columns.
//
// Horizontal positions are fractions of maxX computed in single precision, offsets
// added in single precision, and rounded to the nearest pixel (halves to even), so
// that the 320- and 640-wide screens get the same layout scaled.
#include "palette/colour_entries.h"
#include "tools/chooser_common.h"

namespace vellamor::chooser {

namespace {

int ScaledX(int maxX, float fraction, float offset = 0.0f) {
  return RoundHalfEven(static_cast<double>(fraction * static_cast<float>(maxX) + offset));
}

struct Layout3 {
  explicit Layout3(int m)
      : attributeLeft(ScaledX(m, 0.25f)),
        attributeRight(ScaledX(m, 0.4f)),
        paletteLeft(ScaledX(m, 0.6f)),
        paletteRight(ScaledX(m, 0.75f)),
        swatch{ScaledX(m, 0.45f), 50, ScaledX(m, 0.55f), 150},
        attributeColumn{ScaledX(m, 0.25f, -2.0f), 18, ScaledX(m, 0.4f, 2.0f), 182},
        paletteColumn{ScaledX(m, 0.6f, -2.0f), 18, ScaledX(m, 0.75f, 2.0f), 182} {}

  Box AttributeBar(int i) const {
    return {attributeLeft, 10 * i + 20, attributeRight, 10 * i + 28};
  }
  Box PaletteBar(int i) const { return {paletteLeft, 10 * i + 20, paletteRight, 10 * i + 28}; }

  int attributeLeft;
  int attributeRight;
  int paletteLeft;
  int paletteRight;
  Box swatch;
  Box attributeColumn;
  Box paletteColumn;
};

// The marker on palette bar p, in colour (15 - p to show it, p to remove it). A
// palette value outside 0..15 (from a foreign palette file) has no bar to mark.
void MarkPaletteBar(Editor& editor, const Layout3& layout, int p, int colour) {
  if (p < 0 || p > 15) return;
  Outline(editor, layout.PaletteBar(p), colour);
}

void DrawPanel(Editor& editor, const Layout3& layout) {
  const EditorState& s = editor.state;
  const int m = s.MaxX();
  Outline(editor, {0, 0, m, 199}, 15);
  Filled(editor, {1, 1, m - 1, 198}, 4);
  Outline(editor, {ScaledX(m, 0.2f), 15, ScaledX(m, 0.8f), 185}, 15);
  Filled(editor, {ScaledX(m, 0.2f, 1.0f), 16, ScaledX(m, 0.8f, -1.0f), 184}, 0);
  for (int i = 0; i <= 15; ++i) {
    Filled(editor, layout.AttributeBar(i), i);
    Filled(editor, layout.PaletteBar(i), i);
  }
  Outline(editor, layout.AttributeBar(s.drawColour), 15 - s.drawColour);
  const int p = PaletteEntry(editor.state, s.drawColour);
  MarkPaletteBar(editor, layout, p, 15 - p);
  Outline(editor, layout.attributeColumn, 15);
}

// Up (delta -1) or Down (+1): walks the attributes in column 0, the selected
// attribute's palette value in column 1. The palette marker follows either way.
void Walk(Editor& editor, const Layout3& layout, int activeColumn, int delta) {
  EditorState& s = editor.state;
  const int oldP = PaletteEntry(s, s.drawColour);
  MarkPaletteBar(editor, layout, oldP, oldP);
  if (activeColumn == 0) {
    Outline(editor, layout.AttributeBar(s.drawColour), s.drawColour);
    s.drawColour = Wrap(s.drawColour + delta, 0, 15);
    Outline(editor, layout.AttributeBar(s.drawColour), 15 - s.drawColour);
  } else {
    SetPaletteEntry(editor, s.drawColour, Wrap(oldP + delta, 0, 15));
  }
  const int p = PaletteEntry(s, s.drawColour);
  MarkPaletteBar(editor, layout, p, 15 - p);
  Filled(editor, layout.swatch, s.drawColour);
}

void ShowActiveColumn(Editor& editor, const Layout3& layout, int activeColumn) {
  Outline(editor, layout.attributeColumn, activeColumn == 0 ? 15 : 0);
  Outline(editor, layout.paletteColumn, activeColumn == 0 ? 0 : 15);
}

}  // namespace

void RunLayout3(Editor& editor, std::string_view question) {
  editor.state.moment.keys = {
      {"Up Down", "the colour, or its palette value, in the framed column"},
      {"Left Right", "frame the other column: the colours or the 16 values"},
      {"Enter, Esc", "take the colour shown"}};
  const Layout3 layout(editor.state.MaxX());
  int activeColumn = 0;  // 0 the attribute column, 1 the palette column
  DrawPanel(editor, layout);
  for (;;) {
    switch (PollChooserKey(editor, question)) {
      case Key::kEnter:
      case Key::kEscape:
        return;
      case Key::kUp:
        Walk(editor, layout, activeColumn, -1);
        break;
      case Key::kDown:
        Walk(editor, layout, activeColumn, +1);
        break;
      case Key::kLeft:
      case Key::kRight:
        activeColumn = 1 - activeColumn;
        ShowActiveColumn(editor, layout, activeColumn);
        break;
      default:
        break;
    }
  }
}

}  // namespace vellamor::chooser
