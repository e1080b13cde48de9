/*
 * Backs the layouts' key loops: a pass refreshes the strip's line and polls one key, and the
 * helpers step selections, draw boxes and look up palette values.
 */
#include "tools/chooser_common.h"

#include <string>

#include "core/moments.h"
#include "platform/errors.h"
#include "platform/keys.h"

namespace vellamor::chooser {

Key PollChooserKey(Editor& editor, std::string_view question) {
  std::string line =
      std::string(question) + "   " + ColourText(editor.state, editor.state.drawColour);
  // Assigned only on a change, so idle passes of a layout's loop leave moment.line untouched.
  if (line != editor.state.moment.line) editor.state.moment.line = std::move(line);
  return DecodeKey(editor.con.PollKey());
}

bool LeavesChooser(Key key) {
  return key == Key::kEnter || key == Key::kEscape;
}

// Jumps to the opposite end and drops any excess, which suits steps of 1: with 0 to 15, both 16
// and 18 give 0.
int Wrap(int value, int low, int high) {
  if (value > high) return low;
  if (value < low) return high;
  return value;
}

void Outline(Editor& editor, const Box& box, int colour) {
  editor.gfx.Line(box.x1, box.y1, box.x2, box.y2, colour, LineKind::kOutlineBox);
}

void Filled(Editor& editor, const Box& box, int colour) {
  editor.gfx.Line(box.x1, box.y1, box.x2, box.y2, colour, LineKind::kFilledBox);
}

std::int32_t PaletteEntry(const EditorState& state, int attribute) {
  if (attribute < 0 || static_cast<std::size_t>(attribute) >= state.paletteValues.size()) {
    throw BasicError(error_code::kIllegalFunctionCall);
  }
  return state.paletteValues[static_cast<std::size_t>(attribute)];
}

}  // namespace vellamor::chooser
