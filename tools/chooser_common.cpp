#include "tools/chooser_common.h"

#include <string>

#include "platform/errors.h"
#include "platform/key_strings.h"

namespace vellamor::chooser {

ChooserKey PollChooserKey(Editor& editor) {
  const std::string key = editor.con.PollKey();
  if (key.empty()) return ChooserKey::kNone;
  if (key == "\r" || key == "\x1b") return ChooserKey::kLeave;
  if (key == " ") return ChooserKey::kSpace;
  if (key.size() == 2 && key[0] == '\0') {
    switch (key[1]) {
      case key_code::kUp:
        return ChooserKey::kUp;
      case key_code::kDown:
        return ChooserKey::kDown;
      case key_code::kLeft:
        return ChooserKey::kLeft;
      case key_code::kRight:
        return ChooserKey::kRight;
      default:
        break;
    }
  }
  return ChooserKey::kOther;
}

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

std::int32_t& PaletteEntry(EditorState& state, int attribute) {
  if (attribute < 0 || static_cast<std::size_t>(attribute) >= state.paletteValues.size()) {
    throw BasicError(error_code::kIllegalFunctionCall);
  }
  return state.paletteValues[static_cast<std::size_t>(attribute)];
}

void SetPaletteEntry(Editor& editor, int attribute, std::int32_t value) {
  PaletteEntry(editor.state, attribute) = value;
  editor.gfx.SetPalette(attribute, value);
}

}  // namespace vellamor::chooser
