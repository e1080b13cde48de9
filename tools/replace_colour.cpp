/*
 * Recolours the pixels of one colour inside a selected region, with drawColour serving both as the
 * colour to look for and as the chooser's result.
 */
#include "tools/replace_colour.h"

#include "region/select_region.h"
#include "tools/colour_chooser.h"

namespace vellamor {

void ReplaceColourInArea(Editor& editor, int x1, int y1, int x2, int y2, int oldColour,
                         int newColour) {
  GraphicsServices& gfx = editor.gfx;
  for (int y = y2; y >= y1; --y) {
    for (int x = x1; x <= x2; ++x) {
      if (gfx.ReadPixel(x, y) == oldColour) gfx.SetPixel(x, y, newColour);
    }
  }
}

void ReplaceColour(Editor& editor) {
  EditorState& s = editor.state;
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0, shiftHeld = 0, cancelled = 0;
  SelectRegion(editor, x1, y1, x2, y2, shiftHeld, cancelled);
  if (cancelled == -1) return;
  // Must be read before the chooser runs, which overwrites drawColour with the new choice.
  const int oldColour = s.drawColour;
  ColourChooser(editor);
  ReplaceColourInArea(editor, x1, y1, x2, y2, oldColour, s.drawColour);
  s.drawColour = oldColour;
}

}  // namespace vellamor
