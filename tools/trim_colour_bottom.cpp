#include "tools/trim_colour_bottom.h"

#include "region/select_region.h"

namespace vellamor {

void TrimColourInArea(Editor& editor, int x1, int y1, int x2, int y2, int colour) {
  GraphicsServices& gfx = editor.gfx;
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) {
      if (gfx.ReadPixel(x, y) != colour) continue;
      // Below the last row the read gives -1, which is no colour to set.
      const int below = gfx.ReadPixel(x, y + 1);
      if (below >= 0) gfx.SetPixel(x, y, below);
    }
  }
}

void TrimColourBottom(Editor& editor) {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0, shiftHeld = 0, cancelled = 0;
  SelectRegion(editor, x1, y1, x2, y2, shiftHeld, cancelled);
  if (cancelled == -1) return;
  TrimColourInArea(editor, x1, y1, x2, y2, editor.state.drawColour);
}

}  // namespace vellamor
