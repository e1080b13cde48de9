/*
 * Draws the magnifier's editing screen and keeps its two pictures of the area in step.
 * DrawMagnifierView lays out the screen and puts zoomImage down as the actual-size copy; it must
 * run first, because the cells take their colours by reading that copy back. A fill likewise works
 * on the copy and repaints the cells from it.
 */
#include "tools/magnifier_view.h"

namespace vellamor {

namespace {

constexpr int kFrameColour = 15;
// The actual-size frame lies one pixel around the copy.
constexpr int kCopyFrameLeft = kCopyLeft - 1;
constexpr int kCopyFrameTop = kCopyTop - 1;
constexpr int kCopyFrameRight = kCopyLeft + kMagnifiedSize;
constexpr int kCopyFrameBottom = kCopyTop + kMagnifiedSize;

}  // namespace

// With MaxX() 319 and MaxY() 199 the quotients 3.99 and 3.43 round to 4 x 3.
MagnifierCells MagnifierCellSize(const EditorState& state) {
  return {RoundHalfEven(state.MaxX() / 80.0), RoundHalfEven(state.MaxY() / 58.0)};
}

void DrawMagnifierView(Editor& editor, MagnifierCells cells) {
  const EditorState& s = editor.state;
  GraphicsServices& gfx = editor.gfx;
  editor.con.Clear();
  gfx.Line(0, 0, s.MaxX(), s.MaxY(), kFrameColour, LineKind::kOutlineBox);
  // A mode without a background colour keeps the cleared screen.
  const int background = s.Mode().magnifierBackground;
  if (background >= 0) gfx.Line(1, 1, s.MaxX() - 1, s.MaxY() - 1, background, LineKind::kFilledBox);
  gfx.Line(kCopyFrameLeft, kCopyFrameTop, kCopyFrameRight, kCopyFrameBottom, kFrameColour,
           LineKind::kOutlineBox);
  gfx.Put(kCopyLeft, kCopyTop, s.zoomImage, PutAction::kReplace);
  const int right = kMagnifiedSize * cells.width;
  const int bottom = kMagnifiedSize * cells.height;
  // Colour 0 underneath is what lets DrawZoomCursor erase its outline by drawing it in 0.
  gfx.Line(71, 11, right + 71, bottom + 11, 0, LineKind::kFilledBox);
  gfx.Line(70, 10, right + 72, bottom + 12, kFrameColour, LineKind::kOutlineBox);
}

// With 4 x 3 cells, cell (0, 0) runs from x 72 to 74 and from y 13 back to 12, inside an outline
// from (71, 11) to (75, 14).
void DrawMagnifiedCell(Editor& editor, MagnifierCells cells, int x, int y, int colour) {
  // The cell keeps one pixel free on every side for the zoom cursor's outline.
  editor.gfx.Line(x * cells.width + 72, y * cells.height + 13, (x + 1) * cells.width + 70,
                  (y + 1) * cells.height + 9, colour, LineKind::kFilledBox);
}

void DrawAllMagnifiedCells(Editor& editor, MagnifierCells cells) {
  for (int y = 0; y < kMagnifiedSize; ++y) {
    for (int x = 0; x < kMagnifiedSize; ++x) {
      DrawMagnifiedCell(editor, cells, x, y, editor.gfx.ReadPixel(x + kCopyLeft, y + kCopyTop));
    }
  }
}

// Neighbouring cells share an edge: the right one of cell x is the left one of cell x + 1.
void DrawZoomCursor(Editor& editor, MagnifierCells cells, int x, int y, int colour) {
  editor.gfx.Line(x * cells.width + 71, y * cells.height + 11, (x + 1) * cells.width + 71,
                  (y + 1) * cells.height + 11, colour, LineKind::kOutlineBox);
}

void FillMagnifiedArea(Editor& editor, MagnifierCells cells, int x, int y, int fillColour,
                       int borderColour) {
  GraphicsServices& gfx = editor.gfx;
  gfx.Line(kCopyFrameLeft, kCopyFrameTop, kCopyFrameRight, kCopyFrameBottom, borderColour,
           LineKind::kOutlineBox);
  gfx.Fill(x + kCopyLeft, y + kCopyTop, fillColour, borderColour);
  gfx.Line(kCopyFrameLeft, kCopyFrameTop, kCopyFrameRight, kCopyFrameBottom, kFrameColour,
           LineKind::kOutlineBox);
  // The fill can reach any pixel of the copy, so no cell is skipped.
  DrawAllMagnifiedCells(editor, cells);
}

}  // namespace vellamor
