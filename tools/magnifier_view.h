// The magnifier's editing view: the actual-size copy of the 50 x 50 area at (10, 10)
// and the enlarged panel of 50 x 50 cells beside it, with the zoom cursor.
#pragma once

#include "core/editor_state.h"

namespace vellamor {

inline constexpr int kMagnifiedSize = 50;  // the area is 50 x 50 pixels
inline constexpr int kCopyLeft = 10;       // area pixel (x, y) shows at (x + 10, y + 10)
inline constexpr int kCopyTop = 10;

// Size in pixels of one enlarged cell, cursor gaps included: 4 x 3 in the 320 x 200
// modes, 8 x 3 in 640 x 200, 8 x 6 in 640 x 350.
struct MagnifierCells {
  int width = 0;
  int height = 0;
};

MagnifierCells MagnifierCellSize(const EditorState& state);

// Clears the screen and draws the frame, background, actual-size frame and copy of
// zoomImage, and the empty enlarged panel with its frame.
void DrawMagnifierView(Editor& editor, MagnifierCells cells);
// Fills the enlarged cell of area pixel (x, y) in a colour.
void DrawMagnifiedCell(Editor& editor, MagnifierCells cells, int x, int y, int colour);
// Redraws every cell from the actual-size copy, rows outer, columns inner.
void DrawAllMagnifiedCells(Editor& editor, MagnifierCells cells);
// The zoom cursor outline around cell (x, y): colour 15 shows it, 0 removes it.
void DrawZoomCursor(Editor& editor, MagnifierCells cells, int x, int y, int colour);
// Flood fill of the actual-size copy from area pixel (x, y), kept inside the copy by
// drawing its frame in the border colour for the time of the fill; then every cell
// is redrawn.
void FillMagnifiedArea(Editor& editor, MagnifierCells cells, int x, int y, int fillColour,
                       int borderColour);

}  // namespace vellamor
