// The drawing commands of the main loop: chains, fill, copy and cut, spray and the
// prompt of the intensity command.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/drawing_commands.h"
#include "core/cursor.h"
#include "platform/errors.h"
#include "tests/editor_fixture.h"

namespace vellamor {
namespace {

using support::EditorMachine;
using support::RunKeys;
using support::TextRow;

// The picture of a run with the shown cursor taken away.
std::vector<std::uint8_t> Picture(const RunResult& r) {
  // Works on a copy, so the run's own pixels keep the cursor for tests that compare whole screens.
  std::vector<std::uint8_t> pixels = r.adapter.pixels;
  const auto at =
      static_cast<std::size_t>(r.state.cursorY * (r.state.MaxX() + 1) + r.state.cursorX);
  // The cursor is one pixel XORed with the mode's mark colour, so the same XOR again gives back
  // the colour beneath it.
  pixels[at] = static_cast<std::uint8_t>(pixels[at] ^ r.state.Mode().markColour);
  return pixels;
}

// Reads from a separate pixel vector, usually one from Picture; the run only supplies the row
// width.
int At(const RunResult& r, const std::vector<std::uint8_t>& pixels, int x, int y) {
  return pixels[static_cast<std::size_t>(y * (r.state.MaxX() + 1) + x)];
}

int Lit(const std::vector<std::uint8_t>& pixels) {
  int lit = 0;
  for (std::uint8_t p : pixels) lit += p != 0;
  return lit;
}

// --- Chains ------------------------------------------------------------------------

class ChainsInEveryMode : public ::testing::TestWithParam<char> {};

// The two runs differ only in their Enter keys and end with the cursor at the same place, so the
// screens can be compared with the cursor left in.
TEST_P(ChainsInEveryMode, EnterBeforeAnyLineOrBoxDrawsNothing) {
  const std::string digit(1, GetParam());
  RunResult with = RunKeys(digit + "D{Right*2}{Enter}{Down}{F2}{Enter}");
  RunResult without = RunKeys(digit + "D{Right*2}{Down}{F2}");
  EXPECT_EQ(with.adapter.pixels, without.adapter.pixels);
  EXPECT_EQ(with.state.lineMode, ChainKind::kNone);
}

INSTANTIATE_TEST_SUITE_P(AllModes, ChainsInEveryMode,
                         ::testing::Values('1', '2', '3', '4', '5', '6'));

TEST(Chains, UndoRemovesTheWholeChainAndKeepsWhatWasThereBefore) {
  const std::string before = "3D{Right}D";
  RunResult drawn = RunKeys(before + "L{Down*3}{Enter}{Right*3}{Enter}");
  const std::vector<std::uint8_t> lines = Picture(drawn);
  // An arrow key moves 10 pixels here, so from the start (160, 100) the Right in the first keys
  // leads to x = 170.
  EXPECT_EQ(At(drawn, lines, 170, 115), 15);  // first segment (170, 100)-(170, 130)
  EXPECT_EQ(At(drawn, lines, 185, 130), 15);  // second segment (170, 130)-(200, 130)

  RunResult undone = RunKeys(before + "L{Down*3}{Enter}{Right*3}{Enter}U");
  // Makes the same moves without the chain, so the cursor ends where it does in the undone run and
  // only the two dots are left to compare.
  RunResult neverDrawn = RunKeys(before + "{Down*3}{Right*3}");
  EXPECT_EQ(undone.adapter.pixels, neverDrawn.adapter.pixels);
  EXPECT_EQ(undone.state.undoReady, 0);
}

// The second Enter draws a segment from (180, 100) to itself, on a pixel the first line has
// already lit. A box closed without moving is likewise 1 x 1: the pixel at (160, 100).
TEST(Chains, EnterTwiceWithoutMovingDrawsASinglePixel) {
  RunResult once = RunKeys("3L{Right*2}{Enter}");
  RunResult twice = RunKeys("3L{Right*2}{Enter}{Enter}");
  EXPECT_EQ(twice.adapter.pixels, once.adapter.pixels);
  RunResult box = RunKeys("3B{Enter}");
  const std::vector<std::uint8_t> pixels = Picture(box);
  EXPECT_EQ(Lit(pixels), 1);
  EXPECT_EQ(At(box, pixels, 160, 100), 15);
}

TEST(Chains, ABoxAfterALineChainStartsAtTheCursor) {
  // Lines (160, 100)-(190, 100)-(190, 130); "B" at (140, 130); Enter at (120, 110).
  RunResult r = RunKeys("3L{Right*3}{Enter}{Down*3}{Enter}{Left*5}B{Up*2}{Left*2}{Enter}");
  EXPECT_EQ(r.state.lineMode, ChainKind::kBoxes);
  const std::vector<std::uint8_t> pixels = Picture(r);
  // The box (120, 110)-(140, 130).
  for (int x = 120; x <= 140; ++x) {
    EXPECT_EQ(At(r, pixels, x, 110), 15) << x;
    EXPECT_EQ(At(r, pixels, x, 130), 15) << x;
  }
  EXPECT_EQ(At(r, pixels, 120, 120), 15);
  EXPECT_EQ(At(r, pixels, 140, 120), 15);
  // Nothing joins it to the last line corner (190, 130).
  EXPECT_EQ(At(r, pixels, 170, 110), 0);
  // This is the midpoint of a line from (190, 130) to (120, 110). The point tested before it lies
  // on the top edge of a box between those same corners. Both would be lit if the box had taken
  // over the chain's last point.
  EXPECT_EQ(At(r, pixels, 155, 120), 0);
  // The first line has 31 pixels, the second 30 more after the shared corner, and the outline of a
  // 21 x 21 box has 4 * 20 = 80.
  EXPECT_EQ(Lit(pixels), 31 + 30 + 80);  // two lines sharing a corner, the box outline
}

// Adding the four sides counts each corner twice, hence the - 4: 2 * (41 + 31) - 4 = 140 pixels.
TEST(Chains, ABoxIsAnOutline) {
  RunResult r = RunKeys("5B{Right*4}{Down*3}{Enter}");
  const std::vector<std::uint8_t> pixels = Picture(r);
  // (320, 174)-(360, 204): 41 x 31, only the border.
  EXPECT_EQ(Lit(pixels), 2 * (41 + 31) - 4);
  for (int x = 320; x <= 360; ++x) EXPECT_EQ(At(r, pixels, x, 204), 15) << x;
  EXPECT_EQ(At(r, pixels, 340, 190), 0);
}

// --- Fill --------------------------------------------------------------------------

// Mode 1: a box in colour 2 from (140, 80) to (180, 120), drawColour 1 afterwards and
// the cursor back at (160, 100) inside the box. The chooser's Up and Down step
// drawColour through 0..3.
const std::string kBoxedPicture =
    "1{F1}{Up}{Enter}{Left*2}{Up*2}B{Right*4}{Down*4}{Enter}{F1}{Up}{Enter}{Left*2}{Up*2}";

// The chooser of F starts from the drawing colour 1, and one Down makes it 2. That choice serves
// as the border only: the inside is painted in 1, and drawColour is 1 again afterwards.
TEST(Fill, PaintsUpToTheChosenBorderAndKeepsTheDrawingColour) {
  RunResult r = RunKeys(kBoxedPicture + "F{Down}{Enter}");  // border colour 2
  EXPECT_EQ(r.state.drawColour, 1);
  EXPECT_EQ(r.state.undoReady, 1);
  const std::vector<std::uint8_t> pixels = Picture(r);
  for (int y = 0; y <= 199; ++y) {
    for (int x = 0; x <= 319; ++x) {
      const bool edge = (x == 140 || x == 180) && y >= 80 && y <= 120;
      const bool rim = (y == 80 || y == 120) && x >= 140 && x <= 180;
      const bool inside = x > 140 && x < 180 && y > 80 && y < 120;
      const int expected = edge || rim ? 2 : inside ? 1 : 0;
      // Every pixel is checked, so a fill that leaks out of the box or stops short of an edge is
      // caught. ASSERT ends the test at the first wrong pixel instead of reporting thousands.
      ASSERT_EQ(At(r, pixels, x, y), expected) << x << "," << y;
    }
  }
}

// Two steps up from (160, 100) reach y = 80, the top edge in colour 2. A fill that starts on its
// own border colour has nothing to paint.
TEST(Fill, ChangesNothingWhenTheBorderColourIsUnderTheCursor) {
  RunResult before = RunKeys(kBoxedPicture + "{Up*2}");  // the cursor on the box's top edge
  RunResult after = RunKeys(kBoxedPicture + "{Up*2}F{Down}{Enter}");
  EXPECT_EQ(after.adapter.pixels, before.adapter.pixels);
  EXPECT_EQ(after.state.drawColour, 1);
}

// --- Copy and cut ------------------------------------------------------------------

// Mode 3: a box (160, 100)-(180, 120) in colour 15, the cursor moved to (150, 90).
const std::string kBoxAbove = "3B{Right*2}{Down*2}{Enter}{Left*3}{Up*3}";

TEST(CopyRegion, CopiesWithoutChangingThePicture) {
  RunResult before = RunKeys(kBoxAbove);
  RunResult r = RunKeys(kBoxAbove + "G{Right*2}{Down*2}{Enter}");
  // The cursor is part of this comparison, so the command also has to bring it back to (150, 90),
  // where the selection began.
  EXPECT_EQ(r.adapter.pixels, before.adapter.pixels);
  EXPECT_EQ(r.state.clipReady, 1);
  // Both corners belong to the region: 150 to 170 is 21 columns.
  EXPECT_EQ(r.state.clipWidth, 21);
  EXPECT_EQ(r.state.clipHeight, 21);
  EXPECT_EQ(r.state.undoReady, 1);
  // Pasted onto black further down, it shows the region (150, 90)-(170, 110).
  RunResult pasted = RunKeys(kBoxAbove + "G{Right*2}{Down*2}{Enter}{Down*8}P{Enter}");
  const std::vector<std::uint8_t> source = Picture(before);
  const std::vector<std::uint8_t> copy = Picture(pasted);
  for (int y = 0; y < 21; ++y) {
    for (int x = 0; x < 21; ++x) {
      // Eight steps down put the copy 80 rows lower, at y = 170 to 190, which still fits on the
      // 200 rows.
      ASSERT_EQ(At(pasted, copy, 150 + x, 170 + y), At(before, source, 150 + x, 90 + y))
          << x << "," << y;
    }
  }
}

// The cancelled selection would have been 41 x 11, so a clipboard of 21 x 21 shows that Esc stored
// nothing of it. Comparing with the run that only moved left shows the cursor returning to where G
// was pressed.
TEST(CopyRegion, CancelledLeavesTheClipboardAndThePicture) {
  const std::string copied = kBoxAbove + "G{Right*2}{Down*2}{Enter}";
  RunResult first = RunKeys(copied);
  RunResult r = RunKeys(copied + "{Left*3}G{Right*4}{Down}{Esc}");
  RunResult moved = RunKeys(copied + "{Left*3}");
  EXPECT_EQ(r.state.clipWidth, 21);
  EXPECT_EQ(r.state.clipHeight, 21);
  EXPECT_EQ(r.state.clipReady, 1);
  EXPECT_EQ(r.state.clipImage.bytes, first.state.clipImage.bytes);
  EXPECT_EQ(r.adapter.pixels, moved.adapter.pixels);
}

TEST(CopyRegion, CancelledBeforeAnyCopyLeavesPasteDoingNothing) {
  // With no clipboard "P" does nothing, so the Right after it moves the cursor.
  RunResult r = RunKeys("3G{Right}{Esc}P{Right}");
  EXPECT_EQ(r.state.clipReady, 0);
  // Esc returns the cursor to 160, and the last Right makes it 170.
  EXPECT_EQ(r.state.cursorX, 170);
  EXPECT_EQ(Lit(Picture(r)), 0);
}

TEST(CopyRegion, ShiftHeldCutsToColourZeroAndUndoBringsItBack) {
  RunResult before = RunKeys(kBoxAbove);
  RunResult cut = RunKeys(kBoxAbove + "G{Right*2}{Down*2}{Shift+Enter}");
  EXPECT_EQ(cut.state.clipReady, 1);
  const std::vector<std::uint8_t> source = Picture(before);
  const std::vector<std::uint8_t> pixels = Picture(cut);
  for (int y = 0; y <= 199; ++y) {
    for (int x = 0; x <= 319; ++x) {
      const bool inRegion = x >= 150 && x <= 170 && y >= 90 && y <= 110;
      // The region includes both its edges, and outside it the rest of the box must be untouched.
      ASSERT_EQ(At(cut, pixels, x, y), inRegion ? 0 : At(before, source, x, y)) << x << "," << y;
    }
  }
  RunResult undone = RunKeys(kBoxAbove + "G{Right*2}{Down*2}{Shift+Enter}U");
  EXPECT_EQ(undone.adapter.pixels, before.adapter.pixels);
  // Stamped back at the same place, the cut region is whole again.
  RunResult restamped = RunKeys(kBoxAbove + "G{Right*2}{Down*2}{Shift+Enter}P{Shift+Enter}");
  // No move is needed before P, because the cut leaves the cursor at (150, 90), the region's upper
  // left corner.
  EXPECT_EQ(restamped.adapter.pixels, before.adapter.pixels);
}

// --- Spray -------------------------------------------------------------------------

struct SprayCase {
  int digit;
  const char* keys;  // the selection, from the cursor at the centre
  // The selected region as its upper left corner and its size, counting both edges.
  int x1, y1, width, height;
  // A tenth of width * height, with halves going to the even number.
  int dots;
};

void PrintTo(const SprayCase& c, std::ostream* out) {
  *out << "digit " << c.digit << " " << c.keys;
}

class Spray : public ::testing::TestWithParam<SprayCase> {};

TEST_P(Spray, DrawsATenthOfTheRegionRoundedHalfToEvenAllInside) {
  const SprayCase& c = GetParam();
  EditorMachine m(c.digit, c.keys);
  ToggleCursor(m.editor);
  // Called directly, not through the main loop, so that the console's random numbers can be read
  // afterwards.
  SprayCommand(m.editor);
  // Each dot takes two random numbers (x, then y): the next one shows how many dots were made.
  EditorMachine reference(c.digit);
  // The reference machine is set up for the same mode and so begins the same random sequence. For
  // 4 dots it drops 8 numbers, and the ninth must then agree on both machines; one dot more or
  // less would shift the sequence.
  for (int i = 0; i < 2 * c.dots; ++i) reference.con.Random();
  EXPECT_EQ(m.con.Random(), reference.con.Random());

  int lit = 0;
  for (int y = 0; y <= m.state.MaxY(); ++y) {
    for (int x = 0; x <= m.state.MaxX(); ++x) {
      const int p = support::PixelAt(m.adapter, x, y);
      if (p == 0) continue;
      ++lit;
      ASSERT_EQ(p, m.state.drawColour);
      ASSERT_TRUE(x >= c.x1 && x < c.x1 + c.width && y >= c.y1 && y < c.y1 + c.height)
          << x << "," << y;
    }
  }
  // Two dots may fall on the same pixel, so fewer pixels than dots can be lit, but never more.
  EXPECT_LE(lit, c.dots);
  if (c.dots > 0) {
    EXPECT_GE(lit, 1);
  }
  // Evenly spread: on a big region most dots land on pixels of their own.
  if (c.dots >= 1000) {
    // With one dot for every ten pixels, chance leaves about 95 percent of the dots on pixels of
    // their own, some 6,090 of 6,400, so the bound of 90 percent leaves room.
    EXPECT_GT(lit, c.dots * 9 / 10);
  }
}

// The small regions are chosen for their halves: 5 pixels give 0.5 and so 0 dots, 15 give 1.5 and
// so 2, 25 give 2.5 and so 2, 35 give 3.5 and so 4. After the minus key an arrow moves one pixel,
// so two Rights select three columns.
INSTANTIATE_TEST_SUITE_P(
    Regions, Spray,
    ::testing::Values(
        SprayCase{3, "{Enter}", 160, 100, 1, 1, 0},
        SprayCase{3, "-{Down*4}{Enter}", 160, 100, 1, 5, 0},
        SprayCase{3, "-{Right*2}{Down*4}{Enter}", 160, 100, 3, 5, 2},
        SprayCase{3, "-{Right*4}{Down*4}{Enter}", 160, 100, 5, 5, 2},
        SprayCase{3, "-{Right*4}{Down*6}{Enter}", 160, 100, 5, 7, 4},
        SprayCase{3, "-{Right*9}{Down*9}{Enter}", 160, 100, 10, 10, 10},
        SprayCase{3, "{Space}+{Up*2}{Left*2}{Space}{Down*2}{Right*2}{Enter}", 0, 0, 320, 200, 6400},
        SprayCase{1, "{Space}+{Up*2}{Left*2}{Space}{Down*2}{Right*2}{Enter}", 0, 0, 320, 200, 6400},
        // 224,000 pixels: the count needs more than 16 bits.
        SprayCase{5, "{Space}+{Up*4}{Left*4}{Space}{Down*4}{Right*4}{Enter}", 0, 0, 640, 350,
                  22400}));

TEST(SprayCancelled, DrawsNothingAndTakesNoRandomNumber) {
  EditorMachine m(3, "{Right*5}{Down*5}{Esc}");
  ToggleCursor(m.editor);
  SprayCommand(m.editor);
  // Nothing at all may be lit, not even a mark of the cursor that was toggled before the command.
  EXPECT_EQ(Lit(m.adapter.pixels), 0);
  EditorMachine reference(3);
  // The very next number agrees with that of an unused machine, so the cancelled command took none
  // from the sequence.
  EXPECT_EQ(m.con.Random(), reference.con.Random());
}

// --- The intensity prompt (F5) -----------------------------------------------------

void PaintBusyPicture(EditorMachine& m) {
  for (int y = 0; y <= m.state.MaxY(); ++y) {
    // Neighbouring pixels mostly differ, so a picture put back shifted or incomplete would show.
    // The mask keeps the value within 0 to 255: (50, 20) gives 350 + 260 + 1000 = 1610, and 1610 &
    // 255 is 74.
    for (int x = 0; x <= m.state.MaxX(); ++x) m.gfx.SetPixel(x, y, (x * 7 + y * 13 + x * y) & 255);
  }
}

TEST(IntensityPrompt, ShowsOnTheTopStripOnly) {
  EditorMachine m(6, "2.");
  ToggleCursor(m.editor);
  PaintBusyPicture(m);
  const std::vector<std::uint8_t> before = m.adapter.pixels;
  // The script has no Enter, so the run ends while the prompt is still on the screen and it can be
  // examined there.
  EXPECT_THROW(PromptIntensityFactor(m.editor), ProgramEnd);  // waiting for the next key
  EXPECT_EQ(TextRow(m.adapter, 1), "Enter Intensity Factor:2.");
  // Starts after 8 rows of 320 pixels, the height of the first text row.
  for (std::size_t i = 320 * 8; i < before.size(); ++i) {
    ASSERT_EQ(m.adapter.pixels[i], before[i]) << i;
  }
}

struct FactorCase {
  const char* typed;
  int factor;
};

void PrintTo(const FactorCase& c, std::ostream* out) {
  *out << c.typed;
}

class IntensityFactor : public ::testing::TestWithParam<FactorCase> {};

TEST_P(IntensityFactor, IsTheLeadingNumberRoundedHalfToEvenAndThePictureIsRestored) {
  EditorMachine m(6, std::string(GetParam().typed) + "{Enter}");
  ToggleCursor(m.editor);
  PaintBusyPicture(m);
  const std::vector<std::uint8_t> before = m.adapter.pixels;
  EXPECT_EQ(PromptIntensityFactor(m.editor), GetParam().factor);
  // The whole screen is compared, so the rows below the first are covered as well when a long
  // answer has run into them.
  EXPECT_EQ(m.adapter.pixels, before);
}

// The number must come first, so "x5" gives 0 just as an empty answer does. Halves go to the even
// neighbour on both sides of zero: 2.5 gives 2 and -3.5 gives -4. Backspace takes away the 2 of
// 12, and the 3 typed next makes 13.
INSTANTIATE_TEST_SUITE_P(
    Answers, IntensityFactor,
    ::testing::Values(FactorCase{"2.5", 2}, FactorCase{"3.5", 4}, FactorCase{"-2.5", -2},
                      FactorCase{"-3.5", -4}, FactorCase{"7", 7}, FactorCase{"abc", 0},
                      FactorCase{"", 0}, FactorCase{"x5", 0},
                      // Text after the number is not read.
                      FactorCase{"3 brighter", 3},
                      // A long answer wraps below the strip; all of it goes again.
                      FactorCase{"1{Chr:120*70}", 1}, FactorCase{"12{Bksp}3", 13}));

TEST(IntensityCommand, HandsTheTypedFactorToTheRegionAdjustment) {
  EditorMachine m(6, "{Right*2}{Down*2}{Enter}3{Enter}");
  ToggleCursor(m.editor);
  int colour = -1;
  // Takes the first colour whose three parts can all grow by 3 without passing 63. Colour 0 is
  // left out, as the screen around the box already has it.
  for (int c = 1; c < 256 && colour < 0; ++c) {
    const auto& rgb = m.state.rgbValues[static_cast<std::size_t>(c)];
    if (rgb[0] <= 60 && rgb[1] <= 60 && rgb[2] <= 60) colour = c;
  }
  ASSERT_GE(colour, 0);
  // The box is larger than the selected region (160, 100)-(180, 120), so the region holds a single
  // colour and (155, 95) lies in the box but outside the region.
  m.gfx.Line(150, 90, 200, 130, colour, LineKind::kFilledBox);
  // A copy, not a reference, so the comparison below uses the values from before the command.
  const auto rgb = m.state.rgbValues[static_cast<std::size_t>(colour)];
  // Set by hand, so that the command is seen to clear it.
  m.state.undoReady = 1;
  IntensityCommand(m.editor);
  EXPECT_EQ(m.state.undoReady, 0);
  const int inside = support::PixelAt(m.adapter, 170, 110);
  const auto shifted = m.state.rgbValues[static_cast<std::size_t>(inside)];
  // Compares red, green and blue and not colour numbers, since the command may give the pixel
  // another number.
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(shifted[i], rgb[i] + 3) << i;
  EXPECT_EQ(support::PixelAt(m.adapter, 155, 95), colour);
}

// Esc ends the selection before the prompt, so text row 1 stays empty. The cursor is in the
// compared pixels and has to be back where F5 was pressed.
TEST(IntensityCommand, CancelledKeepsUndoReadyAndAsksNothing) {
  RunResult before = RunKeys("6L{Right}D");
  RunResult r = RunKeys("6L{Right}D{F5}{Right*2}{Esc}");
  EXPECT_EQ(r.state.undoReady, 1);
  EXPECT_EQ(r.adapter.pixels, before.adapter.pixels);
  EXPECT_EQ(TextRow(r.adapter, 1), "");
}

TEST(IntensityCommand, AnAnswerTooLargeForAnIntegerKeepsThePicture) {
  // Error 6 goes to the error handler, which restores the screen from screenStore.
  const std::string picture = "6B{Right*3}{Down*3}{Enter}";
  RunResult before = RunKeys(picture);
  // 99999 is above 32767, the largest 16-bit integer, and so cannot become a factor.
  RunResult r = RunKeys(picture + "{F5}{Left}{Enter}99999{Enter}x");
  EXPECT_EQ(r.adapter.pixels, before.adapter.pixels);
  // Unlike Esc during the selection, an answer that fails leaves no undo ready.
  EXPECT_EQ(r.state.undoReady, 0);
}

}  // namespace
}  // namespace vellamor
