// Marks a rectangle with the rubber band and returns its corners.
#pragma once

#include "core/editor_state.h"

namespace vellamor {

// Results by reference: corners with x1 <= x2, y1 <= y2 on the screen; shiftHeld and
// cancelled are -1 (true) or 0 (false).
void SelectRegion(Editor& editor, int& x1, int& y1, int& x2, int& y2, int& shiftHeld,
                  int& cancelled);

}  // namespace vellamor
