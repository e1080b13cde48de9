// The XOR cursor, the arrow keys and the step-size keys.
#pragma once

#include "core/editor_state.h"

namespace vellamor {

// Puts cursorImage with XOR at the cursor: hides a shown cursor, shows a hidden one.
void ToggleCursor(Editor& editor);

enum class Direction { kUp, kDown, kLeft, kRight };

// Moves (x, y) by step in the direction, clamped into 0..maxX and 0..maxY.
void StepPoint(const EditorState& state, Direction direction, int step, int& x, int& y);

enum class StepChange { kLarger, kSmaller };

// The step rule: larger multiplies by 10 up to 100, smaller divides by 10 down to 1
// (rounded half to even); returns the new step.
int ChangeStep(int step, StepChange change);
// Changes step by the rule and sounds step x 2 + 200 Hz for one tick, changed or not.
void ChangeStepWithTone(Editor& editor, int& step, StepChange change);

}  // namespace vellamor
