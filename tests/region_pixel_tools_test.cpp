// The region pixel tools: mirroring, colour replacement and trimming of vertical runs,
// with regions that reach the edges of the screen.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/cursor.h"
#include "platform/errors.h"
#include "region/mirror_region.h"
#include "region/replace_colour.h"
#include "region/trim_colour_bottom.h"
#include "tests/editor_fixture.h"

namespace vellamor {
namespace {

using support::PixelAt;

// The 256-colour mode with a picture in which nearly every pixel of a 10 x 5 block has
// its own colour, and the cursor hidden.
struct PictureMachine {
  // The cursor is hidden before painting and the copy is taken last, so original holds the picture
  // alone and a later difference comes from the call under test. The keys are queued for the tools
  // that read keys themselves; the Area functions are given their region directly.
  explicit PictureMachine(int digit = 6, const std::string& keys = "") : m(digit, keys) {
    ToggleCursor(m.editor);
    for (int y = 0; y <= m.state.MaxY(); ++y) {
      for (int x = 0; x <= m.state.MaxX(); ++x) m.gfx.SetPixel(x, y, Colour(x, y));
    }
    original = m.adapter.pixels;
  }
  // Inside a block the first two terms run from 0 to 49, so its 50 pixels differ. The block term
  // shifts the next block by 7, so an image copied one block off shows up. For (35, 22) this is 5
  // + 20 + 7 * (3 + 4) = 74. The mask keeps the sum within a byte: (319, 199) gives 539, stored as
  // 27.
  int Colour(int x, int y) const { return (x % 10 + 10 * (y % 5) + 7 * (x / 10 + y / 5)) & 255; }
  int Original(int x, int y) const {
    // Pixels lie row by row, one byte each: on a screen 320 wide, (3, 2) is at 2 * 320 + 3 = 643.
    return original[static_cast<std::size_t>(y * (m.state.MaxX() + 1) + x)];
  }
  // Every pixel equals the expectation, which returns -1 where the original stays.
  void ExpectPicture(const std::function<int(int, int)>& expected) const {
    // The expectation is called once for each pixel compared, which lets a test count inside it. A
    // mismatch ends this method at the first wrong pixel but not the test that called it.
    for (int y = 0; y <= m.state.MaxY(); ++y) {
      for (int x = 0; x <= m.state.MaxX(); ++x) {
        const int e = expected(x, y);
        // A negative value stands for "unchanged" because 0 is a colour that a test may expect.
        ASSERT_EQ(PixelAt(m.adapter, x, y), e < 0 ? Original(x, y) : e) << x << "," << y;
      }
    }
  }

  support::EditorMachine m;
  // A copy, not a view of the adapter: expectations read source colours from it after the tool has
  // drawn over the screen.
  std::vector<std::uint8_t> original;
};

// ---- MirrorRegion ------------------------------------------------------------------

struct MirrorCase {
  const char* name;
  int x1, y1, x2, y2;
  Direction side;
  // The source of a written pixel, or false where nothing is written.
  std::function<bool(int x, int y, int& sx, int& sy)> source;
};

// GoogleTest finds this overload through the argument's namespace and prints the name in place of
// the raw bytes of the struct.
void PrintTo(const MirrorCase& c, std::ostream* out) {
  *out << c.name;
}

class MirrorAreaCases : public ::testing::TestWithParam<MirrorCase> {};

TEST_P(MirrorAreaCases, WritesTheFlippedImageBesideTheRegionOnly) {
  const MirrorCase& c = GetParam();
  PictureMachine p;
  MirrorArea(p.m.editor, {c.x1, c.y1, c.x2, c.y2}, c.side);
  p.ExpectPicture([&](int x, int y) {
    int sx = 0, sy = 0;
    // The source must be tested before Original is read. The functions set sx and sy for unwritten
    // pixels too, and these can be off the screen: for "Right", x = 319 gives sx = -100.
    return c.source(x, y, sx, sy) ? p.Original(sx, sy) : -1;
  });
}

INSTANTIATE_TEST_SUITE_P(Sides, MirrorAreaCases,
                         ::testing::Values(
                             // Columns 110..119: (109, y) on 110, (100, y) on 119.
                             MirrorCase{"Right", 100, 100, 109, 104, Direction::kRight,
                                        [](int x, int y, int& sx, int& sy) {
                                          // The axis lies between columns 109 and 110, so a source
                                          // column and its target add up to 219.
                                          sx = 219 - x;
                                          sy = y;
                                          return x >= 110 && x <= 119 && y >= 100 && y <= 104;
                                        }},
                             MirrorCase{"Left", 100, 100, 109, 104, Direction::kLeft,
                                        [](int x, int y, int& sx, int& sy) {
                                          // The axis lies between columns 99 and 100, so the sum
                                          // is 199: column 99 shows 100 and column 90 shows 109.
                                          sx = 199 - x;
                                          sy = y;
                                          return x >= 90 && x <= 99 && y >= 100 && y <= 104;
                                        }},
                             MirrorCase{"Up", 100, 100, 109, 104, Direction::kUp,
                                        [](int x, int y, int& sx, int& sy) {
                                          sx = x;
                                          // Rows add up to 199: row 99 shows row 100 and row 95
                                          // shows row 104.
                                          sy = 199 - y;
                                          return x >= 100 && x <= 109 && y >= 95 && y <= 99;
                                        }},
                             MirrorCase{"Down", 100, 100, 109, 104, Direction::kDown,
                                        [](int x, int y, int& sx, int& sy) {
                                          sx = x;
                                          // Rows add up to 209: row 105 shows row 104 and row 109
                                          // shows row 100.
                                          sy = 209 - y;
                                          return x >= 100 && x <= 109 && y >= 105 && y <= 109;
                                        }},
                             // Near an edge only the part that lands on the screen is drawn.
                             MirrorCase{"LeftEdge", 5, 0, 14, 3, Direction::kLeft,
                                        [](int x, int y, int& sx, int& sy) {
                                          // The whole image would cover columns -5..4. Column 4
                                          // shows 5 and column 0 shows 9; source columns 10..14
                                          // have no place on the screen.
                                          sx = 9 - x;
                                          sy = y;
                                          return x <= 4 && y <= 3;
                                        }},
                             MirrorCase{"TopEdge", 20, 2, 29, 9, Direction::kUp,
                                        [](int x, int y, int& sx, int& sy) {
                                          sx = x;
                                          // The whole image would cover rows -6..1. Row 1 shows
                                          // row 2 and row 0 shows row 3; source rows 4..9 are
                                          // lost.
                                          sy = 3 - y;
                                          return x >= 20 && x <= 29 && y <= 1;
                                        }},
                             MirrorCase{"RightEdge", 300, 50, 319, 59, Direction::kRight,
                                        [](int, int, int&, int&) { return false; }},
                             MirrorCase{"BottomEdge", 0, 190, 319, 199, Direction::kDown,
                                        [](int, int, int&, int&) { return false; }},
                             MirrorCase{"WholeScreen", 0, 0, 319, 199, Direction::kLeft,
                                        [](int, int, int&, int&) { return false; }}),
                         [](const ::testing::TestParamInfo<MirrorCase>& param) {
                           // The name becomes part of the test's name, so it must be unique within
                           // the suite and made of letters, digits or underscores.
                           return std::string(param.param.name);
                         });

TEST(MirrorRegion, KeysSelectTheRegionAndTheSide) {
  // Three dots in (100, 100)-(109, 104), then "M" from (100, 100) selects that region
  // and Right mirrors it onto columns 110..119.
  const std::string dots = "3{Left*6}-D{Right*3}{Down}D{Right*6}{Down*3}D{Left*9}{Up*4}";
  RunResult before = support::RunKeys(dots);
  // "x" and F1 come before the arrow to show that the wait for a side passes over other keys.
  RunResult after = support::RunKeys(dots + "M{Right*9}{Down*4}{Enter}x{F1}{Right}");
  for (int y = 0; y <= 199; ++y) {
    for (int x = 0; x <= 319; ++x) {
      // The dots are at (100, 100), (103, 101) and (109, 104). Taking their columns from 219 gives
      // 119, 116 and 110, and the rows stay.
      const bool mirrored =
          (x == 119 && y == 100) || (x == 116 && y == 101) || (x == 110 && y == 104);
      ASSERT_EQ(PixelAt(after.adapter, x, y), mirrored ? 15 : PixelAt(before.adapter, x, y))
          << x << "," << y;
    }
  }
  // The mirrored image is not offered to undo.
  EXPECT_EQ(after.state.undoReady, 0);
}

TEST(MirrorRegion, EveryPixelLandsOnItsMirroredPlace) {
  // "-" lowers the step to 1, so the arrows span 10 x 5 pixels. The last Up is the side, not part
  // of the selection.
  PictureMachine p(6, "-{Right*9}{Down*4}{Enter}{Up}");
  // The queued keys are read only when MirrorRegion runs, so the cursor can still be placed here
  // as the region's first corner.
  p.m.state.cursorX = 100;
  p.m.state.cursorY = 100;
  MirrorRegion(p.m.editor);
  p.ExpectPicture([&](int x, int y) {
    return x >= 100 && x <= 109 && y >= 95 && y <= 99 ? p.Original(x, 199 - y) : -1;
  });
}

TEST(MirrorRegion, EscAfterTheSelectionChangesNothing) {
  // The Right after Esc would mirror the region if Esc did not end the wait for a side.
  PictureMachine p(6, "{Right*3}{Down*3}{Enter}x{Esc}{Right}");
  p.m.state.cursorX = 100;
  p.m.state.cursorY = 100;
  MirrorRegion(p.m.editor);
  p.ExpectPicture([](int, int) { return -1; });
  EXPECT_EQ(p.m.backend.KeysLeft(), 1u);  // the arrow after Esc was not taken
}

TEST(MirrorRegion, CancelledSelectionChangesNothing) {
  // Here Esc falls in the selection itself, and the tool must not go on to ask for a side, where
  // Right would draw.
  PictureMachine p(6, "{Esc}{Right}");
  MirrorRegion(p.m.editor);
  p.ExpectPicture([](int, int) { return -1; });
  EXPECT_EQ(p.m.state.drawColour, 15);
}

// ---- ReplaceColour -----------------------------------------------------------------

TEST(ReplaceColourInArea, ChangesOnlyTheOldColourInsideTheRegion) {
  PictureMachine p;
  // This is colour 74. It also occurs at (38, 26) inside the region and at (45, 17) above it, so
  // both counts below have something to find.
  const int oldColour = p.Original(35, 22);
  ReplaceColourInArea(p.m.editor, {30, 20, 79, 49}, oldColour, 200);
  int replaced = 0, keptOutside = 0;
  p.ExpectPicture([&](int x, int y) {
    const bool inside = x >= 30 && x <= 79 && y >= 20 && y <= 49;
    const bool old = p.Original(x, y) == oldColour;
    // The counts prove that the picture really tests both sides of the border; without a match
    // outside, a tool that ignored the region could pass.
    replaced += inside && old;
    keptOutside += !inside && old;
    return inside && old ? 200 : -1;
  });
  EXPECT_GT(replaced, 1);
  EXPECT_GT(keptOutside, 0);
}

TEST(ReplaceColourInArea, TheSameColourChangesNothing) {
  PictureMachine p;
  // Colour 7 is in the picture, for instance at (7, 0), so the call does meet matching pixels.
  ReplaceColourInArea(p.m.editor, {0, 0, 319, 199}, 7, 7);
  p.ExpectPicture([](int, int) { return -1; });
}

// Mode 3 with dots of colour 15 at (160, 100) and (170, 110) inside the region
// (150, 90)-(170, 110) and at (270, 110) outside it, selected from the cursor by keys; the chooser
// of the 16-colour modes walks drawColour with Up and Down and leaves on Enter.
const char* kReplaceSetUp = "3D{Right}{Down}D+{Right}D-{Left*12}{Up*2}";
// The set-up ends at (150, 90) with step 10, so two steps each way reach (170, 110), and the dot
// there tests that the region's last corner is included.
const char* kReplaceSelect = "T{Right*2}{Down*2}{Enter}";

TEST(ReplaceColour, KeysReplaceDrawColourByTheChosenOneInTheRegionOnly) {
  RunResult before = support::RunKeys(kReplaceSetUp);
  // Makes sure that the set-up drew the dot, so that the checks after the replacement mean
  // something.
  ASSERT_EQ(PixelAt(before.adapter, 170, 110), 15);
  // Up lowers the colour: three presses go from 15 to 12.
  RunResult after = support::RunKeys(std::string(kReplaceSetUp) + kReplaceSelect + "{Up*3}{Enter}");
  EXPECT_EQ(PixelAt(after.adapter, 160, 100), 12);
  EXPECT_EQ(PixelAt(after.adapter, 170, 110), 12);
  EXPECT_EQ(PixelAt(after.adapter, 270, 110), 15);  // outside the region
  // The chooser moves drawColour itself, so the tool has to put the old value back after reading
  // the choice.
  EXPECT_EQ(after.state.drawColour, 15);
  EXPECT_EQ(after.state.undoReady, 0);
  // "T" takes a snapshot without making it undoable: "U" does nothing.
  RunResult undone =
      support::RunKeys(std::string(kReplaceSetUp) + kReplaceSelect + "{Up*3}{Enter}U");
  EXPECT_EQ(undone.adapter.pixels, after.adapter.pixels);
}

TEST(ReplaceColour, TheSameColourChangesNothingAndKeepsDrawColour) {
  RunResult before = support::RunKeys(kReplaceSetUp);
  RunResult after = support::RunKeys(std::string(kReplaceSetUp) + kReplaceSelect + "{Enter}");
  EXPECT_EQ(after.adapter.pixels, before.adapter.pixels);
  EXPECT_EQ(after.state.drawColour, 15);
  // Choosing another colour and coming back to 15 is the same colour too.
  RunResult round =
      support::RunKeys(std::string(kReplaceSetUp) + kReplaceSelect + "{Up*2}{Down*2}{Enter}");
  EXPECT_EQ(round.adapter.pixels, before.adapter.pixels);
}

TEST(ReplaceColour, CancelledSelectionLeavesPictureAndDrawColour) {
  PictureMachine p(6, "{Esc}");
  // A value other than the usual 15 shows that the colour is kept, not reset.
  p.m.state.drawColour = 7;
  ReplaceColour(p.m.editor);
  p.ExpectPicture([](int, int) { return -1; });
  EXPECT_EQ(p.m.state.drawColour, 7);
}

// ---- TrimColourBottom --------------------------------------------------------------

// Mode 3, black, with the cursor hidden.
struct BlackMachine {
  explicit BlackMachine(const std::string& keys = "") : m(3, keys) { ToggleCursor(m.editor); }
  int At(int x, int y) const { return PixelAt(m.adapter, x, y); }
  support::EditorMachine m;
};

TEST(TrimColourInArea, ShortensAVerticalLineByItsLowestPixel) {
  BlackMachine b;
  b.m.gfx.Line(50, 50, 50, 52, 15);
  b.m.gfx.SetPixel(50, 53, 4);
  // The lowest pixel of the run, row 52, takes the colour of the pixel under it, 4 from row 53;
  // the rest of the run stays.
  TrimColourInArea(b.m.editor, {40, 40, 60, 60}, 15);
  EXPECT_EQ(b.At(50, 49), 0);
  EXPECT_EQ(b.At(50, 50), 15);
  EXPECT_EQ(b.At(50, 51), 15);
  EXPECT_EQ(b.At(50, 52), 4);
  EXPECT_EQ(b.At(50, 53), 4);
}

TEST(TrimColourInArea, EveryRunLosesOnePixelAndOtherColoursStay) {
  BlackMachine b;
  b.m.gfx.Line(40, 60, 60, 60, 15);  // a row: each pixel is the foot of its own run
  b.m.gfx.Line(45, 61, 55, 61, 2);   // standing partly on colour 2
  b.m.gfx.Line(70, 40, 70, 49, 15);  // a column of ten on black
  b.m.gfx.Line(80, 40, 80, 49, 9);   // another colour: untouched
  TrimColourInArea(b.m.editor, {30, 30, 90, 65}, 15);
  // The row stands on colour 2 at columns 45..55 and on black elsewhere, and each pixel takes what
  // is under it.
  for (int x = 40; x <= 60; ++x) EXPECT_EQ(b.At(x, 60), x >= 45 && x <= 55 ? 2 : 0) << x;
  // Catches a trim that feeds on its own result. Working upwards in place, row 49 would turn
  // black, then row 48 would stand on black and go too, until the column was gone.
  for (int y = 40; y <= 48; ++y) EXPECT_EQ(b.At(70, y), 15) << y;
  EXPECT_EQ(b.At(70, 49), 0);
  for (int y = 40; y <= 49; ++y) EXPECT_EQ(b.At(80, y), 9) << y;
}

TEST(TrimColourInArea, ARunReachingTheLastRegionRowTakesTheRowBelow) {
  BlackMachine b;
  b.m.gfx.Line(50, 50, 50, 51, 15);
  b.m.gfx.SetPixel(50, 52, 6);
  // The region ends on row 51, so the foot of the run has its lower neighbour outside the region.
  TrimColourInArea(b.m.editor, {40, 40, 60, 51}, 15);
  EXPECT_EQ(b.At(50, 50), 15);
  EXPECT_EQ(b.At(50, 51), 6);
  EXPECT_EQ(b.At(50, 52), 6);  // read, never written
}

TEST(TrimColourInArea, ARunOnTheLastScreenRowKeepsItsColour) {
  BlackMachine b;
  b.m.gfx.Line(50, 197, 50, 199, 15);
  b.m.gfx.Line(0, 199, 319, 199, 15);
  // Below row 199 there is no pixel to copy from, so the foot stays. Rows 197 and 198 stand on 15
  // and are no feet at all.
  TrimColourInArea(b.m.editor, {0, 190, 319, 199}, 15);
  for (int x = 0; x <= 319; ++x) ASSERT_EQ(b.At(x, 199), 15) << x;
  EXPECT_EQ(b.At(50, 197), 15);
  EXPECT_EQ(b.At(50, 198), 15);
}

TEST(TrimColourBottom, KeysShortenALineStandingOnColour4) {
  // A line of three dots (160, 100)-(160, 102) in 15 on a dot of 4 at (160, 103); F6
  // from (158, 98) selects (158, 98)-(162, 103).
  const std::string picture = "3-D{Down}D{Down}D{Down}{F1}{Down*5}{Enter}D{F1}{Up*5}{Enter}";
  // The colour choice wraps round: five Downs from 15 pass 0 and reach 4, and five Ups return to
  // 15. The cursor then goes from (160, 103) to (158, 98), and the region takes in the dot of 4.
  RunResult r = support::RunKeys(picture + "{Up*5}{Left*2}{F6}{Right*4}{Down*5}{Enter}");
  EXPECT_EQ(PixelAt(r.adapter, 160, 100), 15);
  EXPECT_EQ(PixelAt(r.adapter, 160, 101), 15);
  EXPECT_EQ(PixelAt(r.adapter, 160, 102), 4);
  EXPECT_EQ(PixelAt(r.adapter, 160, 103), 4);
  EXPECT_EQ(PixelAt(r.adapter, 160, 99), 0);
  EXPECT_EQ(r.state.drawColour, 15);
}

TEST(TrimColourBottom, CancelledSelectionChangesNothing) {
  BlackMachine b("{Esc}");
  // Gives the tool a run it could shorten, so a trim in spite of Esc would show.
  b.m.gfx.Line(50, 50, 50, 52, 15);
  const std::vector<std::uint8_t> before = b.m.adapter.pixels;
  TrimColourBottom(b.m.editor);
  EXPECT_EQ(b.m.adapter.pixels, before);
}

}  // namespace
}  // namespace vellamor
