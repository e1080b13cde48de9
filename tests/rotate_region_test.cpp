// Region rotation: the run encoding, the prompt, the turned redraw and its failures.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/error_handler.h"
#include "core/cursor.h"
#include "platform/errors.h"
#include "region/rotate_region.h"
#include "region/rotation_text.h"
#include "tests/editor_fixture.h"
#include "tests/error_of.h"

namespace vellamor {
namespace {

using support::EditorMachine;
using support::TextRow;

using Picture = std::vector<std::uint8_t>;

constexpr int kMode13 = 6;  // ModeTable digits
constexpr int kMode9 = 5;

void SetPixelAt(Picture& picture, const AdapterState& adapter, int x, int y, int colour) {
  picture[static_cast<std::size_t>(y) * adapter.geometry.width + x] =
      static_cast<std::uint8_t>(colour);
}

int At(const Picture& picture, const AdapterState& adapter, int x, int y) {
  return picture[static_cast<std::size_t>(y) * adapter.geometry.width + x];
}

// Every pixel of the screen in a colour of the mode, from a fixed seed.
void FillRandom(EditorMachine& m, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> colour(0, m.state.MaxColour());
  for (int y = 0; y <= m.state.MaxY(); ++y) {
    for (int x = 0; x <= m.state.MaxX(); ++x) m.gfx.SetPixel(x, y, colour(random));
  }
}

// Empty when equal, else where the pictures first differ.
std::string FirstDifference(const AdapterState& adapter, const Picture& want) {
  const int width = adapter.geometry.width;
  for (std::size_t i = 0; i < want.size(); ++i) {
    if (adapter.pixels[i] != want[i]) {
      std::ostringstream out;
      out << "(" << i % width << ", " << i / width << "): got " << int{adapter.pixels[i]}
          << ", want " << int{want[i]};
      return out.str();
    }
  }
  return "";
}

// --- The encoding ------------------------------------------------------------------

struct EncodingCase {
  const char* name;
  int x1, y1;
  std::vector<std::vector<int>> rows;  // the rectangle's colours, row by row
  std::vector<int> besideRow;          // colours to the right of each row (optional)
  const char* text;
};

void PrintTo(const EncodingCase& c, std::ostream* out) {
  *out << c.name;
}

class RegionRuns : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(RegionRuns, EncodeTheRowsAsRunsFromTheCentre) {
  const EncodingCase& c = GetParam();
  EditorMachine m(kMode13);
  const int x2 = c.x1 + static_cast<int>(c.rows[0].size()) - 1;
  const int y2 = c.y1 + static_cast<int>(c.rows.size()) - 1;
  for (std::size_t j = 0; j < c.rows.size(); ++j) {
    const int y = c.y1 + static_cast<int>(j);
    for (std::size_t i = 0; i < c.rows[j].size(); ++i) {
      m.gfx.SetPixel(c.x1 + static_cast<int>(i), y, c.rows[j][i]);
    }
    // Pixels right of the rectangle never join its runs.
    for (int x = x2 + 1; x < x2 + 4 && j < c.besideRow.size(); ++x) {
      m.gfx.SetPixel(x, y, c.besideRow[j]);
    }
  }
  EXPECT_EQ(EncodeRegionRuns(m.gfx, {c.x1, c.y1, x2, y2}), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RegionRuns,
    ::testing::Values(
        EncodingCase{"worked example",
                     10,
                     20,
                     {{1, 1, 2, 2, 2, 3}, {4, 4, 4, 4, 4, 4}},
                     {},
                     "bm-2,-0c1r2c2r3bm-5,+1c4r5bm-5,+1"},
        EncodingCase{"one pixel high", 0, 199, {{3, 4, 4, 9}}, {9}, "bm-1,-0c3r1c4r2bm-3,+1"},
        EncodingCase{"two pixels wide",
                     318,
                     5,
                     {{1, 2}, {3, 3}, {4, 0}},
                     {},
                     "bm-0,-1c1r1bm-1,+1c3r1bm-1,+1c4r1bm-1,+1"},
        EncodingCase{"single colour",
                     7,
                     8,
                     {{6, 6, 6, 6, 6}, {6, 6, 6, 6, 6}, {6, 6, 6, 6, 6}},
                     {6, 6, 6},
                     "bm-2,-1c6r4bm-4,+1c6r4bm-4,+1c6r4bm-4,+1"},
        EncodingCase{
            "change at the last pixel", 0, 0, {{1, 1, 1, 2, 3}}, {}, "bm-2,-0c1r3c2r1bm-4,+1"},
        EncodingCase{"every pixel its own run",
                     0,
                     0,
                     {{200, 17, 200, 17}},
                     {},
                     "bm-1,-0c200r1c17r1c200r1bm-3,+1"},
        // One pixel wide: one dot per row, the pen kept in the column, even where the
        // pixels beside the column share its colour.
        EncodingCase{"one pixel wide",
                     50,
                     40,
                     {{2}, {2}, {5}},
                     {2, 2, 5},
                     "bm-0,-1c2r0bm-0,+1c2r0bm-0,+1c5r0bm-0,+1"}));

TEST(RegionRuns, RefuseARectangleOffTheScreen) {
  EditorMachine m(kMode13);
  EXPECT_EQ(ErrorOf([&] { EncodeRegionRuns(m.gfx, {300, 0, 320, 5}); }), 5);
  EXPECT_EQ(ErrorOf([&] { EncodeRegionRuns(m.gfx, {5, 5, 4, 5}); }), 5);
}

// --- The turned redraw -------------------------------------------------------------

class RotateByZero : public ::testing::TestWithParam<int> {};

// With the centre on a pixel the runs land where they were read, and each row's last
// run reaches one pixel further: the rightmost column repeats its left neighbour.
TEST_P(RotateByZero, RedrawsInPlaceButForTheRightmostColumn) {
  EditorMachine m(GetParam(), "0{Enter}");
  FillRandom(m, 7);
  Picture want = m.adapter.pixels;
  const int x1 = 20, y1 = 3, x2 = 60, y2 = 41;  // x1 + x2 and y1 + y2 even
  for (int y = y1; y <= y2; ++y) {
    SetPixelAt(want, m.adapter, x2, y, At(want, m.adapter, x2 - 1, y));
  }
  RotateArea(m.editor, {x1, y1, x2, y2});
  EXPECT_EQ(FirstDifference(m.adapter, want), "");
  EXPECT_EQ(m.backend.KeysLeft(), 0u);
}

INSTANTIATE_TEST_SUITE_P(EveryMode, RotateByZero, ::testing::Range(1, 7));

TEST(RotateArea, AsksForTheAngleOnTheTopRow) {
  EditorMachine m(kMode13, "45");
  EXPECT_THROW(RotateArea(m.editor, {100, 100, 110, 110}), ProgramEnd);
  EXPECT_EQ(TextRow(m.adapter, 1), "Angle:45");
}

TEST(RotateArea, By180TurnsTheRectangleAboutItsCentre) {
  EditorMachine m(kMode9, "180{Enter}");
  FillRandom(m, 11);
  const Picture before = m.adapter.pixels;
  const int x1 = 300, y1 = 100, x2 = 340, y2 = 130;
  // The rectangle as the runs hold it (rightmost column from its neighbour), turned
  // point for point about the centre.
  Picture want = before;
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) {
      const int sourceX = x1 + x2 - x;
      const int sourceY = y1 + y2 - y;
      const int readX = sourceX == x2 ? x2 - 1 : sourceX;
      SetPixelAt(want, m.adapter, x, y, At(before, m.adapter, readX, sourceY));
    }
  }
  RotateArea(m.editor, {x1, y1, x2, y2});
  EXPECT_EQ(FirstDifference(m.adapter, want), "");
}

// A 7 x 5 rectangle of rows in colours 1..5 on a background of 9, centred on
// (100, 100), in the 320 x 200 mode (pixel aspect 1.2). A quarter turn counter-clockwise
// makes each row a column drawn upwards, the top row on the left: a run of 6 steps
// becomes 5 pixels up (6 / 1.2), a row down becomes one column right. The move to the
// upper-left corner, 3 steps left and 2 up, turns to 2 pixels left and 2 down (2.5
// rounded to even), so the columns run from row 102 up to row 97.
TEST(RotateArea, By90TurnsRowsIntoColumnsCounterClockwise) {
  EditorMachine m(kMode13, "90{Enter}");
  m.gfx.Line(0, 0, 319, 199, 9, LineKind::kFilledBox);
  const int x1 = 97, y1 = 98, x2 = 103, y2 = 102;
  for (int y = y1; y <= y2; ++y) m.gfx.Line(x1, y, x2, y, y - y1 + 1);
  Picture want = m.adapter.pixels;
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) SetPixelAt(want, m.adapter, x, y, 0);
  }
  for (int column = 0; column < 5; ++column) {
    for (int y = 97; y <= 102; ++y) SetPixelAt(want, m.adapter, 98 + column, y, column + 1);
  }
  RotateArea(m.editor, {x1, y1, x2, y2});
  EXPECT_EQ(FirstDifference(m.adapter, want), "");
  EXPECT_EQ(m.adapter.drawAngle, 90);  // stays in force for later drawing texts
}

struct QuarterTurnCase {
  int digit;
  int angle;
};

void PrintTo(const QuarterTurnCase& c, std::ostream* out) {
  *out << "mode digit " << c.digit << " by " << c.angle;
}

class QuarterTurn : public ::testing::TestWithParam<QuarterTurnCase> {};

// A filled 41 x 21 rectangle of colour 1: each row is one run of 40 steps, which the
// pixel aspect makes a fractional number of pixels in every mode. Turned a quarter,
// every row becomes a column of the same length starting on the same screen row: a
// run and the closing move back along it must cancel, or the columns slide along
// each other and the rectangle turns into a slanted band.
TEST_P(QuarterTurn, KeepsTheTurnedRowsAligned) {
  const QuarterTurnCase& c = GetParam();
  EditorMachine m(c.digit, std::to_string(c.angle) + "{Enter}");
  ToggleCursor(m.editor);  // in the 2-colour mode the cursor would show as colour 1
  const int x1 = 100, y1 = 90, x2 = 140, y2 = 110;
  m.gfx.Line(x1, y1, x2, y2, 1, LineKind::kFilledBox);
  RotateArea(m.editor, {x1, y1, x2, y2});

  const int width = m.adapter.geometry.width;
  int columns = 0;
  int top = -1, bottom = -1;
  for (int x = 0; x < width; ++x) {
    int columnTop = -1, columnBottom = -1, painted = 0;
    for (int y = 0; y < m.adapter.geometry.height; ++y) {
      if (m.adapter.pixels[static_cast<std::size_t>(y) * width + x] != 1) continue;
      if (columnTop < 0) columnTop = y;
      columnBottom = y;
      ++painted;
    }
    if (painted == 0) continue;
    ++columns;
    EXPECT_EQ(painted, columnBottom - columnTop + 1) << "gap in column " << x;
    if (top < 0) {
      top = columnTop;
      bottom = columnBottom;
    }
    EXPECT_EQ(columnTop, top) << "column " << x;
    EXPECT_EQ(columnBottom, bottom) << "column " << x;
  }
  EXPECT_EQ(columns, y2 - y1 + 1);  // one column for every row
}

INSTANTIATE_TEST_SUITE_P(EveryAspect, QuarterTurn,
                         ::testing::Values(QuarterTurnCase{1, 90}, QuarterTurnCase{2, 90},
                                           QuarterTurnCase{5, 90}, QuarterTurnCase{6, 90},
                                           QuarterTurnCase{6, 270}, QuarterTurnCase{6, -90},
                                           QuarterTurnCase{2, -270}, QuarterTurnCase{5, 270}));

// Beside the column, every row continues in its own colour, which would draw the
// column's rows ever further right if a run could leave the rectangle.
class OnePixelWide : public ::testing::Test {
 protected:
  static constexpr int kX = 50, kY1 = 40, kY2 = 50;
  void Paint(EditorMachine& m) {
    m.gfx.Line(0, 0, 319, 199, 9, LineKind::kFilledBox);
    for (int y = kY1; y <= kY2; ++y) m.gfx.Line(kX, y, kX + 5, y, 1 + (y - kY1) / 3);
  }
};

TEST_F(OnePixelWide, By0RedrawsTheColumnInPlace) {
  EditorMachine m(kMode13, "0{Enter}");
  Paint(m);
  const Picture before = m.adapter.pixels;
  RotateArea(m.editor, {kX, kY1, kX, kY2});
  EXPECT_EQ(FirstDifference(m.adapter, before), "");
}

TEST_F(OnePixelWide, By90LaysTheColumnDownAsARow) {
  EditorMachine m(kMode13, "90{Enter}");
  Paint(m);
  Picture want = m.adapter.pixels;
  for (int y = kY1; y <= kY2; ++y) SetPixelAt(want, m.adapter, kX, y, 0);
  // From the centre (50, 45) the top is 5 rows up, turned to 6 pixels left (5 x 1.2
  // truncated), and each row down one pixel right.
  for (int j = 0; j <= kY2 - kY1; ++j) SetPixelAt(want, m.adapter, 44 + j, 45, 1 + j / 3);
  RotateArea(m.editor, {kX, kY1, kX, kY2});
  EXPECT_EQ(FirstDifference(m.adapter, want), "");
}

// --- Angles outside the drawing language's range -----------------------------------

struct AngleCase {
  const char* typed;
  int equivalent;  // within -360..360, the same turn
};

void PrintTo(const AngleCase& c, std::ostream* out) {
  *out << c.typed << " as " << c.equivalent;
}

class AngleOutOfRange : public ::testing::TestWithParam<AngleCase> {};

TEST_P(AngleOutOfRange, TurnsAsTheSameAngleWithinOneTurn) {
  const AngleCase& c = GetParam();
  EditorMachine typed(kMode13, std::string(c.typed) + "{Enter}");
  EditorMachine equivalent(kMode13, std::to_string(c.equivalent) + "{Enter}");
  FillRandom(typed, 3);
  FillRandom(equivalent, 3);
  const Picture before = typed.adapter.pixels;
  RotateArea(typed.editor, {140, 80, 180, 120});
  RotateArea(equivalent.editor, {140, 80, 180, 120});
  EXPECT_EQ(FirstDifference(typed.adapter, equivalent.adapter.pixels), "");
  EXPECT_NE(typed.adapter.pixels, before) << "nothing was drawn";
  EXPECT_EQ(typed.adapter.drawAngle, c.equivalent);
}

INSTANTIATE_TEST_SUITE_P(Cases, AngleOutOfRange,
                         ::testing::Values(AngleCase{"720", 0}, AngleCase{"450", 90},
                                           AngleCase{"-450", -90}, AngleCase{"-1080", 0},
                                           AngleCase{"32767", 7}, AngleCase{"-32768", -8}));

TEST(AngleOutOfRange, LimitsOfTheRangeAreKept) {
  EXPECT_EQ(TurnAngleInRange(360), 360);
  EXPECT_EQ(TurnAngleInRange(-360), -360);
  EXPECT_EQ(TurnAngleInRange(361), 1);
  EXPECT_EQ(TurnAngleInRange(-361), -1);
}

TEST(AngleOutOfRange, AnAnswerTooLargeForAnIntegerKeepsThePicture) {
  EditorMachine m(kMode13, "99999{Enter}x");
  FillRandom(m, 5);
  const Picture before = m.adapter.pixels;
  const int code = ErrorOf([&] { RotateArea(m.editor, {10, 10, 100, 100}); });
  ASSERT_EQ(code, 6);
  EXPECT_EQ(FirstDifference(m.adapter, before), "") << "erased before the error";
  // The handler clears the screen and puts screenStore back: the whole picture returns.
  HandleError(m.editor, code);
  ToggleCursor(m.editor);
  EXPECT_EQ(FirstDifference(m.adapter, before), "");
}

TEST(AnglePrompt, AnAnswerThatWrapsBelowTheStripLeavesNothingBehind) {
  // 200 characters wrap over several 14-pixel rows of the 640 x 350 screen.
  EditorMachine m(kMode9, std::string(200, '0') + "{Enter}");
  FillRandom(m, 7);
  const Picture before = m.adapter.pixels;
  RotateArea(m.editor, {300, 200, 300, 200});  // one pixel, angle 0: redrawn in place
  EXPECT_EQ(FirstDifference(m.adapter, before), "");
}

// --- Text over the string limit -----------------------------------------------------

// A mode-9 checkerboard of colours 10 and 11: every pixel but the last of a row is a
// run of its own, "c10r1" or "c11r1", and each row ends with "bm-639,+1".
void PaintCheckerboard(EditorMachine& m, int rows, int oneDigitRuns) {
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < 640; ++x) {
      int colour = (x + y) % 2 == 0 ? 10 : 11;
      // Colour 1 among 11s shortens its run by one character.
      if (colour == 10 && x < 639 && oneDigitRuns > 0) {
        colour = 1;
        --oneDigitRuns;
      }
      m.gfx.SetPixel(x, y, colour);
    }
  }
}

TEST(AreaTooLarge, WholeScreenGivesError14BeforeThePrompt) {
  EditorMachine m(kMode9, "x");
  PaintCheckerboard(m, 350, 0);
  const Picture before = m.adapter.pixels;
  const int code = ErrorOf([&] { RotateArea(m.editor, {0, 0, 639, 349}); });
  ASSERT_EQ(code, 14);
  EXPECT_EQ(FirstDifference(m.adapter, before), "");
  EXPECT_EQ(m.backend.KeysTaken(), 0u);
  // The handler shows its message on the top strip and puts the strip back after a key.
  HandleError(m.editor, code);
  EXPECT_EQ(TextRow(m.adapter, 1), "Area is too large.");
  ToggleCursor(m.editor);
  EXPECT_EQ(FirstDifference(m.adapter, before), "");
}

// 164 rows give a header "bm-319,-81" (10) and 164 x 3204 characters: 525,466, which
// is 1,187 over what the runs may take beside the turn-angle prefix. The drawing text
// itself, prefix included, must fit: one character more fails before anything changes.
TEST(AreaTooLarge, TheLimitCountsTheTurnAnglePrefix) {
  EditorMachine fits(kMode9, "0{Enter}");
  PaintCheckerboard(fits, 164, 1187);
  EXPECT_EQ(EncodeRegionRuns(fits.gfx, {0, 0, 639, 163}).size() + kTurnPrefix.size(),
            kMaxStringLength);
  EXPECT_EQ(ErrorOf([&] { RotateArea(fits.editor, {0, 0, 639, 163}); }), 0);

  EditorMachine over(kMode9, "0{Enter}");
  PaintCheckerboard(over, 164, 1186);
  const Picture before = over.adapter.pixels;
  EXPECT_EQ(ErrorOf([&] { RotateArea(over.editor, {0, 0, 639, 163}); }), 14);
  EXPECT_EQ(FirstDifference(over.adapter, before), "");
}

TEST(AreaTooLarge, TheWholeScreenOf320By200FitsWhateverItsColours) {
  // Colours of three digits alternating: the longest text this mode can give.
  EditorMachine m(kMode13, "180{Enter}");
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) m.gfx.SetPixel(x, y, (x + y) % 2 == 0 ? 100 : 200);
  }
  Picture want = m.adapter.pixels;
  // The centre (159.5, 99.5) rounds to (160, 100), so the half turn maps (x, y) onto
  // (319 - x, 199 - y): the checkerboard onto itself. Column 0 receives the rightmost
  // column, which took its colour from column 318.
  for (int y = 0; y < 200; ++y) SetPixelAt(want, m.adapter, 0, y, (y + 1) % 2 == 0 ? 100 : 200);
  EXPECT_EQ(ErrorOf([&] { RotateArea(m.editor, {0, 0, 319, 199}); }), 0);
  EXPECT_EQ(FirstDifference(m.adapter, want), "");
}

// --- Through the selection ---------------------------------------------------------

TEST(RotateRegion, CancelledSelectionChangesNothing) {
  EditorMachine m(kMode13, "{Esc}");
  FillRandom(m, 9);
  const Picture before = m.adapter.pixels;
  try {
    RotateRegion(m.editor);
  } catch (const ProgramEnd&) {
  }
  EXPECT_EQ(FirstDifference(m.adapter, before), "");
  EXPECT_EQ(TextRow(m.adapter, 1), "");
}

// A line from (160, 100) to (190, 100), then "R" with the rectangle (150, 90)-(190, 110)
// marked from the cursor at (190, 100), turned by 180 about (170, 100).
TEST(RotateRegion, TheRotateKeyTurnsTheMarkedRegionAndUndoBringsItBack) {
  const std::string line = "6L{Right*3}{Enter}";
  const std::string rotate = "R{Space}{Left*4}{Up}{Space}{Down}{Enter}180{Enter}";
  RunResult turned = support::RunKeys(line + rotate);
  const int colour = turned.state.drawColour;
  ASSERT_NE(colour, 0);
  for (int x = 150; x <= 189; ++x) {
    EXPECT_EQ(support::PixelAt(turned.adapter, x, 100), x <= 180 ? colour : 0) << "x " << x;
  }
  int lit = 0;
  for (std::uint8_t p : turned.adapter.pixels) lit += p != 0;
  EXPECT_EQ(lit, 31 + 1);                                       // the turned line and the cursor
  EXPECT_EQ(support::TextRow(turned.adapter, 1), "Angle:180");  // as last written

  RunResult undone = support::RunKeys(line + rotate + "U");
  for (int x = 150; x <= 189; ++x) {
    EXPECT_EQ(support::PixelAt(undone.adapter, x, 100), x >= 160 ? colour : 0) << "x " << x;
  }
}

}  // namespace
}  // namespace vellamor
