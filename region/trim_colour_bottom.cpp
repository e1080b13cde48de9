#include "region/trim_colour_bottom.h"

#include "region/select_region.h"

namespace vellamor {

void TrimColourInArea(Editor& editor, const Region& region, int colour) {
  GraphicsServices& gfx = editor.gfx;
  for (int y = region.y1; y <= region.y2; ++y) {
    for (int x = region.x1; x <= region.x2; ++x) {
      if (gfx.ReadPixel(x, y) != colour) continue;
      // Below the last row the read gives -1, which is no colour to set.
      const int below = gfx.ReadPixel(x, y + 1);
      if (below >= 0) gfx.SetPixel(x, y, below);
    }
  }
}

void TrimColourBottom(Editor& editor) {
  const Selection selection = SelectRegion(editor);
  if (selection.Cancelled()) return;
  TrimColourInArea(editor, selection.region, editor.state.drawColour);
}

}  // namespace vellamor
