// Colour chooser layouts of the CGA modes: layout 1 (4 colours, 320 x 200) with a bar
// per attribute and palette values 0..15, and layout 2 (2 colours, 640 x 200), which
// only toggles between the two attributes.
#include "palette/colour_entries.h"
#include "tools/chooser_common.h"

namespace vellamor::chooser {

namespace {

constexpr Box kLayout1Swatch{150, 90, 250, 110};
constexpr Box kLayout2Swatch{300, 90, 340, 110};

Box Layout1Bar(int attribute) {
  return {50, 45 + 30 * attribute, 100, 70 + 30 * attribute};
}

void DrawLayout1Panel(Editor& editor) {
  const int colour = editor.state.drawColour;
  Outline(editor, {0, 0, 319, 199}, 3);
  Filled(editor, {1, 1, 318, 198}, 2);
  Outline(editor, {45, 40, 105, 165}, 3);
  Filled(editor, {46, 41, 104, 164}, 0);
  Outline(editor, {145, 85, 255, 115}, 3);
  Filled(editor, {146, 86, 254, 114}, 0);
  Filled(editor, kLayout1Swatch, colour);
  for (int i = 0; i <= 3; ++i) Filled(editor, Layout1Bar(i), i);
  Outline(editor, Layout1Bar(colour), 3 - colour);
}

void MoveLayout1Selection(Editor& editor, int delta) {
  int& colour = editor.state.drawColour;
  Outline(editor, Layout1Bar(colour), colour);
  colour = Wrap(colour + delta, 0, 3);
  Filled(editor, kLayout1Swatch, colour);
  Outline(editor, Layout1Bar(colour), 3 - colour);
}

void StepLayout1Palette(Editor& editor, int delta) {
  const int attribute = editor.state.drawColour;
  const int value = Wrap(PaletteEntry(editor.state, attribute) + delta, 0, 15);
  SetPaletteEntry(editor, attribute, value);
}

}  // namespace

void RunLayout1(Editor& editor, std::string_view question) {
  editor.state.moment.keys = {{"Up Down", "choose the colour"},
                              {"Left Right", "change its palette value (0 to 15)"},
                              {"Enter, Esc", "take the colour shown"}};
  DrawLayout1Panel(editor);
  for (;;) {
    switch (PollChooserKey(editor, question)) {
      case Key::kEnter:
      case Key::kEscape:
        return;
      case Key::kUp:
        MoveLayout1Selection(editor, -1);
        break;
      case Key::kDown:
        MoveLayout1Selection(editor, +1);
        break;
      case Key::kRight:
        StepLayout1Palette(editor, +1);
        break;
      case Key::kLeft:
        StepLayout1Palette(editor, -1);
        break;
      default:
        break;
    }
  }
}

void RunLayout2(Editor& editor, std::string_view question) {
  editor.state.moment.keys = {{"any other key", "the other colour"},
                              {"Enter, Esc", "take the colour shown"}};
  int& colour = editor.state.drawColour;
  // The screen is cleared with a solid box, which leaves the text cursor and the
  // text record alone: the chooser hands back the screen as it found it.
  Filled(editor, {0, 0, 639, 199}, 0);
  // Attribute 3 lies above the mode's range; the adapter keeps its low bit (1).
  Outline(editor, {0, 0, 639, 199}, 3);
  Filled(editor, kLayout2Swatch, colour);
  for (;;) {
    const Key key = PollChooserKey(editor, question);
    if (LeavesChooser(key)) return;
    if (key == Key::kNone) continue;
    colour = 1 - colour;
    Filled(editor, kLayout2Swatch, colour);
  }
}

}  // namespace vellamor::chooser
