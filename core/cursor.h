// The XOR cursor, moving points by the arrow keys, and the step-size keys.
#pragma once

#include <string_view>

#include "core/editor_state.h"
#include "platform/keys.h"

namespace vellamor {

// Puts cursorImage with XOR at the cursor: hides a shown cursor, shows a hidden one.
void ToggleCursor(Editor& editor);

// Moves (x, y) by step in the direction, clamped into 0..MaxX() and 0..MaxY().
void StepPoint(const EditorState& state, Direction direction, int step, int& x, int& y);

// The largest cursor step; the magnifier's zoom step stops at 10.
inline constexpr int kLargestStep = 100;

// The step rule: larger multiplies by 10 up to largest, smaller divides by 10 down to
// 1 (rounded half to even); returns the new step.
int ChangeStep(int step, StepChange change, int largest = kLargestStep);

// Changes step by the rule and sounds step x 2 + 200 Hz for one tick, changed or not.
void ChangeStepWithTone(Editor& editor, int& step, StepChange change, int largest = kLargestStep);

// When key is a step key ("+" "=" "-" "_"): changes step by the rule and sounds
// step x 2 + 200 Hz for one tick, and returns true.
bool TakeStepKey(Editor& editor, std::string_view key, int& step, int largest = kLargestStep);

}  // namespace vellamor
