// The paste tool. The clipboard image follows the arrow keys as an XOR preview with
// its top-left corner at the cursor; because two XOR puts at one place cancel, the
// preview is removed by putting it again. Enter keeps the XOR combination, Shift+Enter
// stamps the image over it, Esc removes it.
#include "tools/paste_tool.h"

#include <algorithm>
#include <optional>
#include <string>

#include "core/cursor.h"
#include "platform/keys.h"

namespace vellamor {
namespace {

// Holds the image's top-left corner where the whole image stays on the screen. An
// image as wide (or high) as the screen can sit only at 0.
void KeepImageOnScreen(EditorState& s) {
  s.cursorX = std::clamp(s.cursorX, 0, std::max(0, s.MaxX() - s.clipWidth + 1));
  s.cursorY = std::clamp(s.cursorY, 0, std::max(0, s.MaxY() - s.clipHeight + 1));
}

void PutPreview(Editor& editor) {
  editor.gfx.Put(editor.state.cursorX, editor.state.cursorY, editor.state.clipImage,
                 PutAction::kXor);
}

void ShowPlace(EditorState& s) {
  s.moment.line = "Paste at " + std::to_string(s.cursorX) + ", " + std::to_string(s.cursorY) +
                  ": arrows move it, Enter keeps it, Shift+Enter stamps it, Esc takes it away";
}

void MovePreview(Editor& editor, Direction direction) {
  EditorState& s = editor.state;
  PutPreview(editor);
  StepPoint(s, direction, s.stepSize, s.cursorX, s.cursorY);
  KeepImageOnScreen(s);
  PutPreview(editor);
  ShowPlace(s);
}

}  // namespace

void PasteTool(Editor& editor) {
  EditorState& s = editor.state;
  const MomentScope moment(s.moment, Moment{"",
                                            {{"arrows", "move the image"},
                                             {"+ -", "the step: 1, 10 or 100"},
                                             {"Enter", "keep it, mixed with the picture (XOR)"},
                                             {"Shift+Enter", "stamp it over the picture"},
                                             {"Esc", "take it away"}}});
  ToggleCursor(editor);
  KeepImageOnScreen(s);
  PutPreview(editor);
  ShowPlace(s);

  for (;;) {
    const std::string key = editor.con.PollKey();
    const Key named = DecodeKey(key);
    if (const std::optional<Direction> direction = ArrowDirection(named)) {
      MovePreview(editor, *direction);
    } else if (TakeStepKey(editor, key, s.stepSize)) {
      continue;
    } else if (named == Key::kEnter) {
      if (editor.con.ShiftHeld()) {
        editor.gfx.Put(s.cursorX, s.cursorY, s.clipImage, PutAction::kReplace);
      }
      ToggleCursor(editor);
      return;
    } else if (named == Key::kEscape) {
      ToggleCursor(editor);
      PutPreview(editor);
      return;
    }
  }
}

}  // namespace vellamor
