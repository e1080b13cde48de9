/*
 * Moves points and changes step sizes for the arrow and step keys, and shows or hides the cursor
 * by XOR. Two toggles cancel out only with the same position and image, so hide the cursor before
 * changing either.
 */
#include "core/cursor.h"

#include <algorithm>

namespace vellamor {

void ToggleCursor(Editor& editor) {
  editor.gfx.Put(editor.state.cursorX, editor.state.cursorY, editor.state.cursorImage,
                 PutAction::kXor);
}

void StepPoint(const EditorState& state, Direction direction, int step, int& x, int& y) {
  switch (direction) {
    case Direction::kUp:
      y = std::max(0, y - step);
      break;
    case Direction::kDown:
      y = std::min(state.MaxY(), y + step);
      break;
    case Direction::kLeft:
      x = std::max(0, x - step);
      break;
    case Direction::kRight:
      x = std::min(state.MaxX(), x + step);
      break;
  }
}

int ChangeStep(int step, StepChange change, int largest) {
  if (change == StepChange::kLarger) return std::min(step * 10, largest);
  // Step 25 gives 2.5, rounded to the even 2; step 5 gives 0.5, rounded to 0 and raised to 1, so a
  // step never becomes 0.
  return std::max(RoundHalfEven(step / 10.0), 1);
}

void ChangeStepWithTone(Editor& editor, int& step, StepChange change, int largest) {
  step = ChangeStep(step, change, largest);
  editor.con.Tone(step * 2 + 200, 1);
}

bool TakeStepKey(Editor& editor, std::string_view key, int& step, int largest) {
  const std::optional<StepChange> change = StepKeyChange(key);
  if (!change) return false;
  ChangeStepWithTone(editor, step, *change, largest);
  return true;
}

}  // namespace vellamor
