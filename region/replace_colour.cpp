/*
 * Recolours one colour inside a marked rectangle: the selection comes first, then the chooser,
 * then a pass over the pixels.
 */
#include "region/replace_colour.h"

#include "region/select_region.h"
#include "tools/colour_chooser.h"

namespace vellamor {

void ReplaceColourInArea(Editor& editor, const Region& region, int oldColour, int newColour) {
  GraphicsServices& gfx = editor.gfx;
  for (int y = region.y2; y >= region.y1; --y) {
    for (int x = region.x1; x <= region.x2; ++x) {
      // Each pixel is read once, before its own write, so equal colours change nothing.
      if (gfx.ReadPixel(x, y) == oldColour) gfx.SetPixel(x, y, newColour);
    }
  }
}

void ReplaceColour(Editor& editor) {
  const Selection selection = SelectRegion(editor);
  if (selection.Cancelled()) return;
  const int newColour = ChooseColour(
      editor, "Replace: choose the colour for the drawing colour's pixels, Enter takes it");
  ReplaceColourInArea(editor, selection.region, editor.state.drawColour, newColour);
}

}  // namespace vellamor
