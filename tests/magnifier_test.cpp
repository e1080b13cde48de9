// The magnifier: placing the area, the enlarged view, painting, picking, filling and
// the write-back with its undo snapshot.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/main_loop.h"
#include "core/cursor.h"
#include "platform/errors.h"
#include "tests/editor_fixture.h"
#include "tools/magnifier.h"
#include "tools/magnifier_view.h"

namespace vellamor {
namespace {

using support::PixelAt;
using support::RunKeys;

// Counts pixels that are not colour 0, so on a black screen the result is the number of pixels
// drawn, the shown cursor included.
int LitPixels(const AdapterState& a) {
  int lit = 0;
  for (std::uint8_t p : a.pixels) lit += p != 0;
  return lit;
}

// A colour for every screen pixel, never 0, so that cells stand out from the gaps.
int Pattern(const EditorState& s, int x, int y) {
  // The remainder lies in 0 to MaxColour() - 1, so adding 1 gives 1 to MaxColour(). With a
  // MaxColour() of 15, (100, 60) gives 600 % 15 + 1 = 1 and (101, 61) gives 608 % 15 + 1 = 9.
  return 1 + (x * 3 + y * 5) % s.MaxColour();
}

// An editor whose whole picture is the pattern, with the cursor shown at (x, y).
struct PatternMachine {
  PatternMachine(int digit, const std::string& keys, int x, int y) : m(digit, keys) {
    // The cursor must be off while the pattern is laid down and while its position changes.
    // Toggling it on again comes last, so that it is drawn at the new position over the finished
    // pattern.
    ToggleCursor(m.editor);
    for (int py = 0; py <= m.state.MaxY(); ++py) {
      for (int px = 0; px <= m.state.MaxX(); ++px) m.gfx.SetPixel(px, py, Pattern(m.state, px, py));
    }
    m.state.cursorX = x;
    m.state.cursorY = y;
    ToggleCursor(m.editor);
  }

  // Runs the magnifier; false when the key script ran out inside it.
  bool Run() {
    // A script without a final {Esc} ends in ProgramEnd. Catching it here leaves the adapter as it
    // was at that moment, so a test can inspect the marker or the enlarged view while it is still
    // open.
    try {
      Magnifier(m.editor);
      return true;
    } catch (const ProgramEnd&) {
      return false;
    }
  }

  support::EditorMachine m;
};

// ---- Placing the area --------------------------------------------------------------

TEST(MagnifierPlacing, KeepsTheAreaOnTheScreenBeforeTheMarkerShows) {
  // Step 10 takes the cursor from (160, 100) to (300, 190). An area of 50 x 50 pixels from there
  // would pass the edges, so its corner is held at 319 - 49 = 270 and 199 - 49 = 150.
  RunResult r = RunKeys("1{Right*14}{Down*9}Z");
  EXPECT_EQ(r.state.cursorX, 270);
  EXPECT_EQ(r.state.cursorY, 150);
  // Only the marker shows: 8 + 8 lines of 50 pixels crossing in 64 points, corner to
  // corner of (270, 150)-(319, 199). The cursor at (300, 190) is hidden.
  EXPECT_EQ(LitPixels(r.adapter), 8 * 50 * 2 - 64);
  EXPECT_EQ(PixelAt(r.adapter, 270, 150), 3);
  EXPECT_EQ(PixelAt(r.adapter, 319, 199), 3);
  // The marker's lines lie 7 pixels apart, at offsets 0, 7 and so on to 49. (277, 160) has x
  // offset 7 and is on a line; (300, 190) has offsets 30 and 40, neither a multiple of 7, so it
  // would be lit only by a cursor left showing.
  EXPECT_EQ(PixelAt(r.adapter, 277, 160), 3);
  EXPECT_EQ(PixelAt(r.adapter, 300, 190), 0);
}

TEST(MagnifierPlacing, MarkerIsAnXorOverThePicture) {
  PatternMachine p(3, "", 100, 60);
  // The empty script runs out during placing, so the marker is still on the screen; the false
  // result is expected and not checked. The third point below, at offset (1, 1), lies between the
  // marker's lines and must keep its pattern colour.
  p.Run();
  const EditorState& s = p.m.state;
  EXPECT_EQ(PixelAt(p.m.adapter, 100, 60), Pattern(s, 100, 60) ^ 15);
  EXPECT_EQ(PixelAt(p.m.adapter, 149, 109), Pattern(s, 149, 109) ^ 15);
  EXPECT_EQ(PixelAt(p.m.adapter, 101, 61), Pattern(s, 101, 61));
}

struct PlaceCase {
  const char* keys;  // after "Z", from the cursor at (160, 100) with step 10
  int cursorX, cursorY;
};

// GoogleTest finds this overload by argument-dependent lookup when it prints a parameter, so a
// failing case is named by its keys. The first character is read without a null check, so keys
// must point to a string, which may be empty.
void PrintTo(const PlaceCase& c, std::ostream* out) {
  *out << (*c.keys == '\0' ? "no keys" : c.keys);
}

class MagnifierPlacingMoves : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(MagnifierPlacingMoves, MoveTheMarkerHeldOnTheScreen) {
  RunResult r = RunKeys(std::string("1Z") + GetParam().keys + "{Esc}");
  EXPECT_EQ(r.state.cursorX, GetParam().cursorX);
  EXPECT_EQ(r.state.cursorY, GetParam().cursorY);
  // The marker is gone and the cursor shows where the area was left.
  EXPECT_EQ(LitPixels(r.adapter), 1);
  EXPECT_EQ(PixelAt(r.adapter, r.state.cursorX, r.state.cursorY), 3);
}

// The corner is held to 0-270 across and 0-150 down. "+" raises the step to 100, so two Rights go
// 160, 260, then 270 instead of 360, and one Down stops at 150 instead of 200. "-" lowers the step
// to 1, so three Lefts give 157. Extended code 104 acts as Up, and the keys of the last case must
// have no effect while placing.
INSTANTIATE_TEST_SUITE_P(
    Mode1, MagnifierPlacingMoves,
    ::testing::Values(PlaceCase{"", 160, 100}, PlaceCase{"{Right}", 170, 100},
                      PlaceCase{"+{Right}{Right}", 270, 100}, PlaceCase{"+{Down}", 160, 150},
                      PlaceCase{"+{Up}{Left}", 60, 0}, PlaceCase{"+{Left}{Left}", 0, 100},
                      PlaceCase{"-{Left*3}", 157, 100}, PlaceCase{"{Ext:104}", 160, 90},
                      PlaceCase{"xF{F1} {Tab}", 160, 100}));

TEST(MagnifierPlacing, EscChangesNeitherPictureNorUndo) {
  // Moving the area and leaving equals moving the cursor in the main loop.
  RunResult moved = RunKeys("3L{Right*3}{Enter}{Right}");
  // The line's snapshot must survive a visit to the placing phase: the undo pixels are compared
  // with those of a run that never pressed "Z". The last check covers the other state, where no
  // snapshot existed and none may appear.
  RunResult left = RunKeys("3L{Right*3}{Enter}Z{Right}{Esc}");
  EXPECT_EQ(left.adapter.pixels, moved.adapter.pixels);
  EXPECT_EQ(left.state.undoPixels, moved.state.undoPixels);
  EXPECT_EQ(left.state.undoReady, 1);
  EXPECT_EQ(RunKeys("3Z{Esc}").state.undoReady, 0);
}

// The step goes 10, 100, 100, 10, 1, with a tone for the step reached each time: 400 for 100, 220
// for 10 and 202 for 1. "=" acts as "+" and "_" as "-", and a key pressed at the limit still
// sounds.
TEST(MagnifierPlacing, StepKeysChangeTheEditorsStep) {
  RunResult r = RunKeys("1Z+=-_{Esc}");
  std::vector<double> hz;
  for (const RecordedTone& t : r.tones) hz.push_back(t.frequencyHz);
  EXPECT_EQ(hz, (std::vector<double>{400, 400, 220, 202}));
  EXPECT_EQ(r.state.stepSize, 1);
}

// ---- The editing view --------------------------------------------------------------

struct ViewCase {
  int digit;
  // The distance from one cell to the next, gap included. The painted part is one column narrower:
  // a width of 4 paints 3 columns and leaves 1 black.
  int cellWidth, cellHeight;
  // Counted from 0 within each cell's height. With height 3, rows 1 and 2 are painted and row 0 is
  // the gap; with height 6, rows 2 to 4 are painted and rows 0, 1 and 5 stay black.
  int firstCellRow, lastCellRow;  // rows of a cell below yH + 11
  int background;
};

void PrintTo(const ViewCase& c, std::ostream* out) {
  *out << "digit " << c.digit;
}

class MagnifierView : public ::testing::TestWithParam<ViewCase> {};

TEST_P(MagnifierView, ShowsTheAreaAtActualSizeAndEnlarged) {
  const ViewCase& c = GetParam();
  PatternMachine p(c.digit, "{Enter}", 100, 60);
  // {Enter} accepts the area and opens the view, then the script runs out. A true result would
  // mean the magnifier had returned and the view was no longer on the screen.
  ASSERT_FALSE(p.Run());
  const EditorState& s = p.m.state;
  const AdapterState& a = p.m.adapter;
  const int white = s.Mode().markColour;  // 15 as the mode shows it
  const int w = c.cellWidth;
  const int h = c.cellHeight;
  EXPECT_EQ(MagnifierCellSize(s).width, w);
  EXPECT_EQ(MagnifierCellSize(s).height, h);

  EXPECT_EQ(PixelAt(a, 0, 0), white);
  EXPECT_EQ(PixelAt(a, s.MaxX(), s.MaxY()), white);
  EXPECT_EQ(PixelAt(a, 1, 1), c.background);
  EXPECT_EQ(PixelAt(a, s.MaxX() - 1, s.MaxY() - 1), c.background);
  EXPECT_EQ(PixelAt(a, 8, 8), c.background);
  // The frame lies one pixel outside the actual-size copy, which fills 10 to 59 in both
  // directions, so its edges are at 9 and 60. The top and right edges are walked here.
  for (int i = 9; i <= 60; ++i) {
    EXPECT_EQ(PixelAt(a, i, 9), white) << i;
    EXPECT_EQ(PixelAt(a, 60, i), white) << i;
  }
  for (int y = 0; y < 50; ++y) {
    for (int x = 0; x < 50; ++x) {
      ASSERT_EQ(PixelAt(a, x + 10, y + 10), Pattern(s, 100 + x, 60 + y)) << x << "," << y;
    }
  }

  // Last column and row inside the panel; its frame is one pixel further out. Cells of 4 x 3 give
  // right = 271 and bottom = 161, with the frame's corner at (272, 162).
  const int right = 50 * w + 71;
  const int bottom = 50 * h + 11;
  EXPECT_EQ(PixelAt(a, 70, 10), white);
  EXPECT_EQ(PixelAt(a, right + 1, bottom + 1), white);
  EXPECT_EQ(PixelAt(a, right + 2, bottom + 2), c.background);
  // Inside the panel: the cells in the colours of the area, the zoom cursor round
  // cell (25, 25), black gaps.
  for (int py = 11; py <= bottom; ++py) {
    for (int px = 71; px <= right; ++px) {
      // Integer division truncates toward zero, so px = 71 gives cx = 0 although it lies left of
      // the first cell; the px >= 72 test below keeps that column black. At py = bottom, cy is 50,
      // which is past the last cell and is rejected by cy < 50.
      const int cx = (px - 72) / w;
      const int cy = (py - 11) / h;
      const bool inCell = px >= 72 && (px - 72) % w <= w - 2 && cx < 50 &&
                          (py - 11) % h >= c.firstCellRow && (py - 11) % h <= c.lastCellRow &&
                          cy < 50;
      // The zoom cursor runs in the gaps, so it covers no cell. With 4 x 3 cells it is the box
      // (171, 86)-(175, 89) round the painted part (172, 87)-(174, 88).
      const bool onCursor =
          ((px == 25 * w + 71 || px == 26 * w + 71) && py >= 25 * h + 11 && py <= 26 * h + 11) ||
          ((py == 25 * h + 11 || py == 26 * h + 11) && px >= 25 * w + 71 && px <= 26 * w + 71);
      const int expected = onCursor ? white : inCell ? Pattern(s, 100 + cx, 60 + cy) : 0;
      ASSERT_EQ(PixelAt(a, px, py), expected) << px << "," << py;
    }
  }
  // Opening the view already takes the undo snapshot, before anything is painted, whereas Esc
  // during placing takes none.
  EXPECT_EQ(s.undoReady, 1);
}

INSTANTIATE_TEST_SUITE_P(AllModes, MagnifierView,
                         ::testing::Values(ViewCase{1, 4, 3, 1, 2, 2}, ViewCase{2, 8, 3, 1, 2, 0},
                                           ViewCase{3, 4, 3, 1, 2, 4}, ViewCase{4, 8, 3, 1, 2, 4},
                                           ViewCase{5, 8, 6, 2, 4, 4}, ViewCase{6, 4, 3, 1, 2, 4}));

TEST(MagnifierView, EnlargedPanelIn640x350) {
  // With 8 x 6 cells the panel's frame ends at 50 * 8 + 72 = 472 and 50 * 6 + 12 = 312. The points
  // are fixed numbers, so they do not depend on the reported cell size.
  RunResult r = RunKeys("5Z{Enter}");
  EXPECT_EQ(PixelAt(r.adapter, 70, 10), 15);
  EXPECT_EQ(PixelAt(r.adapter, 71, 11), 0);
  EXPECT_EQ(PixelAt(r.adapter, 471, 311), 0);
  EXPECT_EQ(PixelAt(r.adapter, 471, 11), 0);
  EXPECT_EQ(PixelAt(r.adapter, 472, 312), 15);
  EXPECT_EQ(PixelAt(r.adapter, 473, 313), 4);
  EXPECT_EQ(PixelAt(r.adapter, 472, 100), 15);
  EXPECT_EQ(PixelAt(r.adapter, 100, 312), 15);
}

// ---- Editing keys ------------------------------------------------------------------

struct ZoomMoveCase {
  const char* keys;  // after Enter, from the zoom cursor at (25, 25) with zoom step 1
  int x, y;          // the area pixel painted by the Space that follows
};

void PrintTo(const ZoomMoveCase& c, std::ostream* out) {
  *out << (*c.keys == '\0' ? "no keys" : c.keys);
}

class MagnifierZoomCursor : public ::testing::TestWithParam<ZoomMoveCase> {};

TEST_P(MagnifierZoomCursor, MovesHeldInTheAreaAndPaintsThere) {
  const ZoomMoveCase& c = GetParam();
  PatternMachine p(3, std::string("{Enter}") + c.keys + "{Space}{Esc}", 100, 60);
  // Pattern never returns 0, so painting in 0 makes the one changed pixel differ from its old
  // colour wherever the zoom cursor stands.
  p.m.state.drawColour = 0;
  ASSERT_TRUE(p.Run());
  // The magnifier returns with the editor's cursor shown. It is taken off here because the loop
  // compares the whole screen, the area's corner included.
  ToggleCursor(p.m.editor);
  for (int y = 0; y <= 199; ++y) {
    for (int x = 0; x <= 319; ++x) {
      const int expected = (x == 100 + c.x && y == 60 + c.y) ? 0 : Pattern(p.m.state, x, y);
      ASSERT_EQ(PixelAt(p.m.adapter, x, y), expected) << x << "," << y;
    }
  }
}

// The zoom cursor is held to 0-49 and its step is 1 or 10. Thirty Rights from 25 stop at 49.
// "+{Left*2}-{Left}" goes 25, 15, 5, then 4 with step 1. "+=+{Down*2}-_{Down*3}" stays at step 10
// for 35 and 45, then at step 1 reaches 48.
INSTANTIATE_TEST_SUITE_P(
    Mode3, MagnifierZoomCursor,
    ::testing::Values(ZoomMoveCase{"", 25, 25}, ZoomMoveCase{"{Right*30}", 49, 25},
                      ZoomMoveCase{"+{Up*3}", 25, 0}, ZoomMoveCase{"+{Left*2}-{Left}", 4, 25},
                      ZoomMoveCase{"+=+{Down*2}-_{Down*3}", 25, 48},
                      ZoomMoveCase{"{Ext:107}{Ext:104}", 24, 24}, ZoomMoveCase{"xq{F3}", 25, 25}));

TEST(MagnifierEditing, ZoomStepStopsAtTenAndAtOne) {
  support::EditorMachine m(3, "{Enter}++--");
  // The script has no {Esc}, so the magnifier must end by throwing; the tones recorded up to then
  // are still held by the backend.
  EXPECT_THROW(Magnifier(m.editor), ProgramEnd);
  std::vector<double> hz;
  for (const RecordedTone& t : m.backend.Tones()) {
    hz.push_back(t.frequencyHz);
    EXPECT_EQ(t.durationTicks, 1);
  }
  EXPECT_EQ(hz, (std::vector<double>{220, 220, 202, 202}));
  EXPECT_EQ(m.state.stepSize, 10);  // the editor's step is not the zoom step
}

TEST(MagnifierEditing, PaintingChangesOneCellAndOnePixel) {
  // Both scripts end with the zoom cursor on (22, 23), so comparing the two screens leaves just
  // the effect of the last {Enter}. The first {Enter} accepts the area; a later one paints, as
  // {Space} does.
  PatternMachine before(5, "{Enter}{Left*3}{Up*2}", 200, 100);
  PatternMachine after(5, "{Enter}{Left*3}{Up*2}{Enter}", 200, 100);
  after.m.state.drawColour = 0;
  ASSERT_FALSE(before.Run());
  ASSERT_FALSE(after.Run());
  // The cell of area pixel (22, 23), 8 x 6 cells: (248, 151)-(254, 153).
  for (int y = 0; y <= 349; ++y) {
    for (int x = 0; x <= 639; ++x) {
      const bool cell =
          x >= 22 * 8 + 72 && x <= 22 * 8 + 78 && y >= 23 * 6 + 13 && y <= 23 * 6 + 15;
      // The same area pixel in the actual-size copy, whose corner is at (10, 10): 22 + 10 = 32 and
      // 23 + 10 = 33.
      const bool pixel = x == 32 && y == 33;
      const int expected = (cell || pixel) ? 0 : PixelAt(before.m.adapter, x, y);
      ASSERT_EQ(PixelAt(after.m.adapter, x, y), expected) << x << "," << y;
    }
  }
}

TEST(MagnifierEditing, F2PicksTheColourUnderTheZoomCursor) {
  // One Right and two Downs move the zoom cursor from (25, 25) to (26, 27). With the area at (100,
  // 60) that is picture pixel (126, 87).
  PatternMachine p(6, "{Enter}{Right}{Down*2}{F2}{Esc}", 100, 60);
  ASSERT_TRUE(p.Run());
  EXPECT_EQ(p.m.state.drawColour, Pattern(p.m.state, 126, 87));
}

TEST(MagnifierEditing, F1ChoosesDrawColourAndRestoresTheView) {
  PatternMachine view(3, "{Enter}", 100, 60);
  PatternMachine chosen(3, "{Enter}{F1}{Down*2}{Enter}", 100, 60);
  ASSERT_FALSE(view.Run());
  ASSERT_FALSE(chosen.Run());
  // The two runs differ by the visit to the colour chooser alone, so equal screens show that it
  // put back what it covered. {Down*2} from 15 wraps through 0 to 1.
  EXPECT_EQ(chosen.m.adapter.pixels, view.m.adapter.pixels);
  EXPECT_EQ(chosen.m.state.drawColour, 1);
}

// ---- Leaving ---------------------------------------------------------------------

TEST(MagnifierLeaving, WritesThePaintedPixelBackAndUndoRestores) {
  // A line (160, 100)-(190, 100); the area starts at its right end.
  RunResult line = RunKeys("3L{Right*3}{Enter}");
  // The area's corner is the cursor at (190, 100) and the zoom cursor starts at (25, 25), so
  // {Space} paints (215, 125).
  RunResult edited = RunKeys("3L{Right*3}{Enter}Z{Enter}{Space}{Esc}");
  EXPECT_EQ(edited.state.undoReady, 1);
  EXPECT_EQ(edited.state.cursorX, 190);
  EXPECT_EQ(edited.state.cursorY, 100);
  for (int y = 0; y <= 199; ++y) {
    for (int x = 0; x <= 319; ++x) {
      const int expected = (x == 215 && y == 125) ? 15 : PixelAt(line.adapter, x, y);
      ASSERT_EQ(PixelAt(edited.adapter, x, y), expected) << x << "," << y;
    }
  }
  // The magnifier's snapshot has replaced the one taken for the line. "U" therefore brings back
  // the picture with the line in it, not the empty screen before it.
  RunResult undone = RunKeys("3L{Right*3}{Enter}Z{Enter}{Space}{Esc}U");
  EXPECT_EQ(undone.adapter.pixels, line.adapter.pixels);
  EXPECT_EQ(undone.state.undoReady, 0);
}

TEST(MagnifierLeaving, EscAtOnceWritesBackAnUnchangedArea) {
  PatternMachine p(4, "{Enter}{Esc}", 300, 120);
  // Taken with the cursor shown, so the comparison after Run also requires the cursor to be back
  // at its place.
  std::vector<std::uint8_t> before = p.m.adapter.pixels;
  ASSERT_TRUE(p.Run());
  EXPECT_EQ(p.m.adapter.pixels, before);
  EXPECT_EQ(p.m.state.undoReady, 1);
  DispatchCommand(p.m.editor, "U");
  EXPECT_EQ(p.m.adapter.pixels, before);
}

// ---- The fill ----------------------------------------------------------------------

// Phase 2 on a black area holding the outline of (5, 5)-(20, 20) in colour 4.
struct FillMachine {
  explicit FillMachine(const std::string& keys = "{Enter}", int drawColour = 15)
      : p(3, keys, 100, 60) {
    p.m.state.drawColour = drawColour;
    support::EditorMachine& e = p.m;
    // The cursor stands at (100, 60), a corner of the box about to be blacked out. It is taken off
    // before the drawing and put back after it, so that hiding it later restores the right colour.
    // In screen terms the outline is (105, 65)-(120, 80).
    ToggleCursor(e.editor);
    e.gfx.Line(100, 60, 149, 109, 0, LineKind::kFilledBox);
    e.gfx.Line(105, 65, 120, 80, 4, LineKind::kOutlineBox);
    ToggleCursor(e.editor);
    finished = p.Run();
  }
  // Compares two opposite corners of each painted cell with its pixel in the copy. Cell (10, 10)
  // is checked at (112, 42) and (114, 43) against (20, 20). The offsets fit the 3 x 2 painted part
  // of mode 3's cells and would need changing for another mode. ASSERT_ macros need a void
  // function, and a failure leaves this helper, not the calling test.
  void ExpectCellsMatchTheCopy() {
    const MagnifierCells cells = MagnifierCellSize(p.m.state);
    for (int y = 0; y < 50; ++y) {
      for (int x = 0; x < 50; ++x) {
        const int colour = PixelAt(p.m.adapter, x + 10, y + 10);
        ASSERT_EQ(PixelAt(p.m.adapter, x * cells.width + 72, y * cells.height + 12), colour);
        ASSERT_EQ(PixelAt(p.m.adapter, x * cells.width + 74, y * cells.height + 13), colour);
      }
    }
  }
  // The fill draws this frame in the border colour while it works, so the check shows that it was
  // made white again afterwards.
  void ExpectFrameWhite() {
    for (int i = 9; i <= 60; ++i) {
      ASSERT_EQ(PixelAt(p.m.adapter, i, 9), 15) << i;
      ASSERT_EQ(PixelAt(p.m.adapter, i, 60), 15) << i;
      ASSERT_EQ(PixelAt(p.m.adapter, 9, i), 15) << i;
      ASSERT_EQ(PixelAt(p.m.adapter, 60, i), 15) << i;
    }
  }
  PatternMachine p;
  bool finished = false;
};

TEST(MagnifierFill, StopsAtTheBorderColour) {
  FillMachine f;
  // Called directly on the open view, without keys: start at area pixel (10, 10), fill with 9,
  // stop at 4. The 14 x 14 pixels strictly inside the outline change, and the outline and the
  // black outside it stay.
  FillMagnifiedArea(f.p.m.editor, MagnifierCellSize(f.p.m.state), 10, 10, 9, 4);
  for (int y = 0; y < 50; ++y) {
    for (int x = 0; x < 50; ++x) {
      const bool box = x >= 5 && x <= 20 && y >= 5 && y <= 20;
      const bool inside = x > 5 && x < 20 && y > 5 && y < 20;
      const int expected = inside ? 9 : box ? 4 : 0;
      ASSERT_EQ(PixelAt(f.p.m.adapter, x + 10, y + 10), expected) << x << "," << y;
    }
  }
  f.ExpectFrameWhite();
  f.ExpectCellsMatchTheCopy();
}

TEST(MagnifierFill, KeysPickTheBorderInTheChooserAndLeaveDrawColour) {
  // Zoom cursor to (10, 10); fill colour 9; the chooser walks drawColour from 9 to the
  // border colour 4.
  FillMachine f("{Enter}+{Left}{Up}-{Left*5}{Up*5}F{Up*5}{Enter}", 9);
  ASSERT_FALSE(f.finished);
  // The chooser works on drawColour itself, so the fill has to put back the 9 that was there
  // before the border colour was picked.
  EXPECT_EQ(f.p.m.state.drawColour, 9);
  for (int y = 0; y < 50; ++y) {
    for (int x = 0; x < 50; ++x) {
      const bool box = x >= 5 && x <= 20 && y >= 5 && y <= 20;
      const bool inside = x > 5 && x < 20 && y > 5 && y < 20;
      ASSERT_EQ(PixelAt(f.p.m.adapter, x + 10, y + 10), inside ? 9 : box ? 4 : 0) << x << "," << y;
    }
  }
  f.ExpectFrameWhite();
  f.ExpectCellsMatchTheCopy();
}

TEST(MagnifierFill, IsWrittenBackAndUndone) {
  FillMachine f("{Enter}+{Left}{Up}-{Left*5}{Up*5}F{Up*5}{Enter}{Esc}", 9);
  ASSERT_TRUE(f.finished);
  // The cursor is off for each look at the picture and on again before "U" is dispatched, the
  // state in which the magnifier left it. Each toggle flips the state, so the calls must stay
  // paired.
  ToggleCursor(f.p.m.editor);
  EXPECT_EQ(PixelAt(f.p.m.adapter, 110, 70), 9);
  EXPECT_EQ(PixelAt(f.p.m.adapter, 105, 65), 4);
  // Area pixel (21, 21), just outside the outline's corner, shows that the fill did not leak. (99,
  // 59) is just outside the area and must still hold the pattern.
  EXPECT_EQ(PixelAt(f.p.m.adapter, 121, 81), 0);
  EXPECT_EQ(PixelAt(f.p.m.adapter, 99, 59), Pattern(f.p.m.state, 99, 59));
  ToggleCursor(f.p.m.editor);
  DispatchCommand(f.p.m.editor, "U");
  ToggleCursor(f.p.m.editor);
  EXPECT_EQ(PixelAt(f.p.m.adapter, 110, 70), 0);
  EXPECT_EQ(PixelAt(f.p.m.adapter, 105, 65), 4);
}

TEST(MagnifierFill, NeverLeavesTheActualSizeCopy) {
  // Colour 12 is nowhere: only the frame, drawn in it for the fill, holds the fill in.
  FillMachine f;
  // Colour 4 is no border here, so the fill also runs over the box outline and turns all 50 x 50
  // pixels into 9.
  FillMagnifiedArea(f.p.m.editor, MagnifierCellSize(f.p.m.state), 30, 30, 9, 12);
  for (int y = 0; y < 50; ++y) {
    for (int x = 0; x < 50; ++x) ASSERT_EQ(PixelAt(f.p.m.adapter, x + 10, y + 10), 9);
  }
  // Points of the background outside the copy, still in its own colour 4. A fill that got past the
  // frame would have turned them into 9.
  EXPECT_EQ(PixelAt(f.p.m.adapter, 5, 5), 4);
  EXPECT_EQ(PixelAt(f.p.m.adapter, 65, 100), 4);
  f.ExpectFrameWhite();
  f.ExpectCellsMatchTheCopy();
}

}  // namespace
}  // namespace vellamor
