#include "region/select_region.h"

namespace vellamor {

// Not built yet: every selection counts as cancelled, so region commands change nothing.
void SelectRegion(Editor& editor, int& x1, int& y1, int& x2, int& y2, int& shiftHeld,
                  int& cancelled) {
  x1 = x2 = editor.state.cursorX;
  y1 = y2 = editor.state.cursorY;
  shiftHeld = 0;
  cancelled = -1;
}

}  // namespace vellamor
