// Colour chooser layout 6 (256 colours, 320 x 200): a 16 x 16 grid of every
// attribute on the left, a swatch at the top right and bars for the red, green and
// blue components (0..63) of the selected attribute below it. Space moves between
// the grid and the component bars; in the bars Left and Right pick the component
// and Up and Down change it, held at 0 and 63.
#include <algorithm>
#include <array>
#include <cstdint>

#include "palette/colour_entries.h"
#include "tools/chooser_common.h"

namespace vellamor::chooser {

namespace {

constexpr Box kSwatch{230, 30, 275, 70};
constexpr Box kGridMarker{16, 16, 182, 182};
constexpr Box kComponentMarker{201, 101, 304, 182};
constexpr int kMarkerColour = 13;

Box GridCell(int attribute) {
  const int i = attribute / 16;
  const int j = attribute % 16;
  return {10 * j + 20, 10 * i + 20, 10 * j + 28, 10 * i + 28};
}

Box ComponentFrame(int k) {
  return {30 * k + 211, 115, 30 * k + 233, 181};
}

int HeldComponent(int value) {
  return std::clamp(value, 0, 63);
}

Rgb6& ComponentsOf(EditorState& s) {
  return s.rgbValues[static_cast<std::size_t>(s.drawColour)];
}

// Frame on the selected cell, swatch, and the three bars: each bar grows up from
// y = 180 (a component of 0 is a one-pixel line), and black clears what a longer
// bar left above it.
void Refresh(Editor& editor) {
  EditorState& s = editor.state;
  Outline(editor, GridCell(s.drawColour), 15);
  Filled(editor, kSwatch, s.drawColour);
  const auto& rgb = ComponentsOf(s);
  constexpr int kBarColour[3] = {4, 2, 1};
  for (int k = 0; k < 3; ++k) {
    const int height = HeldComponent(rgb[static_cast<std::size_t>(k)]);
    const int left = 30 * k + 212;
    const int right = 30 * k + 232;
    Filled(editor, {left, 180, right, 180 - height}, kBarColour[k]);
  }
  for (int k = 0; k < 3; ++k) {
    const int height = HeldComponent(rgb[static_cast<std::size_t>(k)]);
    Filled(editor, {30 * k + 212, 116, 30 * k + 232, 179 - height}, 0);
  }
}

void DrawPanel(Editor& editor) {
  Outline(editor, {0, 0, 319, 199}, 15);
  Filled(editor, {1, 1, 318, 198}, 4);
  Outline(editor, {15, 15, 183, 183}, 15);
  Filled(editor, {16, 16, 182, 182}, 0);
  Outline(editor, kGridMarker, kMarkerColour);
  Outline(editor, {200, 100, 305, 183}, 15);
  Filled(editor, {201, 101, 304, 182}, 0);
  Outline(editor, {225, 25, 280, 75}, 15);
  Filled(editor, {226, 26, 279, 74}, 0);
  Filled(editor, kSwatch, editor.state.drawColour);
  for (int attribute = 0; attribute <= 255; ++attribute) {
    Filled(editor, GridCell(attribute), attribute);
  }
  Outline(editor, GridCell(editor.state.drawColour), 15);
  for (int y = 116; y <= 180; y += 16) editor.gfx.Line(205, y, 300, y, 15);
  for (int y = 124; y <= 172; y += 16) editor.gfx.Line(207, y, 297, y, 15);
  Filled(editor, {210, 116, 294, 180}, 0);
  Outline(editor, ComponentFrame(0), 15);
  Refresh(editor);
}

// Grid keys: moves the selection to another attribute (the grid wraps at both ends).
void Select(Editor& editor, int attribute) {
  int& colour = editor.state.drawColour;
  Outline(editor, GridCell(colour), colour);
  colour = (attribute + 256) % 256;
  Refresh(editor);
}

// Sets the selected attribute's palette entry from its components. Components are
// held into 0..63 first, so the value is always one the adapter takes.
void ApplyComponents(Editor& editor) {
  EditorState& s = editor.state;
  Rgb6 rgb = ComponentsOf(s);
  for (auto& component : rgb) component = static_cast<std::uint8_t>(HeldComponent(component));
  SetRgbEntry(editor, s.drawColour, rgb);
  Refresh(editor);
}

void StepComponent(Editor& editor, int k, int delta) {
  auto& component = ComponentsOf(editor.state)[static_cast<std::size_t>(k)];
  component = static_cast<std::uint8_t>(HeldComponent(component + delta));
  ApplyComponents(editor);
}

void PickComponent(Editor& editor, int& k, int delta) {
  Outline(editor, ComponentFrame(k), 0);
  k = Wrap(k + delta, 0, 2);
  Outline(editor, ComponentFrame(k), 15);
}

// The markers show which half of the panel the arrows work in.
void ShowActivePart(Editor& editor, bool inComponents) {
  Outline(editor, kGridMarker, inComponents ? 0 : kMarkerColour);
  Outline(editor, kComponentMarker, inComponents ? kMarkerColour : 0);
}

}  // namespace

void RunLayout6(Editor& editor, std::string_view question) {
  editor.state.moment.keys = {{"arrows", "choose the colour in the grid"},
                              {"Space", "to the red, green and blue bars and back"},
                              {"Left Right", "at the bars: red, green or blue"},
                              {"Up Down", "at the bars: more or less of it (0 to 63)"},
                              {"Enter, Esc", "take the colour shown"}};
  bool inComponents = false;
  int k = 0;  // 0 red, 1 green, 2 blue
  DrawPanel(editor);
  for (;;) {
    const Key key = PollChooserKey(editor, question);
    const int colour = editor.state.drawColour;
    if (LeavesChooser(key)) return;
    if (key == Key::kSpace) {
      inComponents = !inComponents;
      ShowActivePart(editor, inComponents);
      continue;
    }
    if (!inComponents) {
      switch (key) {
        case Key::kLeft:
          Select(editor, colour - 1);
          break;
        case Key::kRight:
          Select(editor, colour + 1);
          break;
        case Key::kDown:
          Select(editor, colour + 16);
          break;
        case Key::kUp:
          Select(editor, colour - 16);
          break;
        default:
          break;
      }
      continue;
    }
    switch (key) {
      case Key::kRight:
        PickComponent(editor, k, +1);
        break;
      case Key::kLeft:
        PickComponent(editor, k, -1);
        break;
      case Key::kUp:
        StepComponent(editor, k, +1);
        break;
      case Key::kDown:
        StepComponent(editor, k, -1);
        break;
      default:
        break;
    }
  }
}

}  // namespace vellamor::chooser
