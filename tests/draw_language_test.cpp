// The drawing language of the graphics services.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/errors.h"
#include "platform/graphics_services.h"
#include "tests/error_of.h"

namespace vellamor {
namespace {

// Runs one text and hands back the error number it raised; the tests take 0 to mean that the whole
// text ran.
int DrawError(GraphicsServices& gfx, const std::string& text,
              std::span<const DrawVariable> variables = {}) {
  return ErrorOf([&] { gfx.Draw(text, variables); });
}

class GfxDrawScreen {
 public:
  // The pen is placed after SetMode, so a test starts from the position it asked for whatever
  // setting the mode does to the pen.
  explicit GfxDrawScreen(int mode, int penX = 100, int penY = 100) : gfx(adapter) {
    gfx.SetMode(mode);
    adapter.penX = penX;
    adapter.penY = penY;
  }
  // A point off the screen gives -1, which is no colour, so a wrong coordinate in a test fails its
  // comparison instead of reading outside the pixel vector or in a neighbouring row.
  int At(int x, int y) const {
    if (x < 0 || y < 0 || x >= gfx.Width() || y >= gfx.Height()) return -1;
    return adapter.pixels[static_cast<std::size_t>(y * gfx.Width() + x)];
  }
  std::pair<int, int> Pen() const { return {adapter.penX, adapter.penY}; }
  // Counts the pixels that are not 0, so drawing in colour 0 does not show up here.
  std::size_t LitCount() const {
    std::size_t count = 0;
    for (std::uint8_t p : adapter.pixels) count += p != 0 ? 1 : 0;
    return count;
  }
  // Must stay declared before gfx: members are built in this order, and gfx is constructed on the
  // adapter.
  AdapterState adapter;
  GraphicsServices gfx;
};

// The pen position expected after running the text from (100, 100), the default start of
// GfxDrawScreen.
struct PenCase {
  int mode;
  const char* text;
  int endX, endY;
};

// GoogleTest finds PrintTo through the namespace of its argument, so it has to stay beside the
// type. Without it a failing case would be listed as raw bytes.
void PrintTo(const PenCase& c, std::ostream* out) {
  *out << "mode " << c.mode << " " << c.text;
}

class GfxDrawPenTest : public ::testing::TestWithParam<PenCase> {};

TEST_P(GfxDrawPenTest, EndsWhereTheMovesLead) {
  const PenCase& c = GetParam();
  GfxDrawScreen s(c.mode);
  s.gfx.Draw(c.text);
  EXPECT_EQ(s.Pen(), std::make_pair(c.endX, c.endY)) << c.text;
}

// Distances are scaled by S / 4 with the fraction dropped at each move: S2R3 goes 3 * 2 / 4 = 1.5,
// so 1, and S3R1 goes 0 however often it is repeated, as no remainder is carried. A sign on the
// first number of M makes both numbers relative, so M+5,3 adds 3 to y. An absolute M ignores scale
// and angle. N brings the pen back after the move, and TA without a number means angle 0.
INSTANTIATE_TEST_SUITE_P(
    Moves, GfxDrawPenTest,
    ::testing::Values(PenCase{13, "R10", 110, 100}, PenCase{13, "U5", 100, 95},
                      PenCase{13, "D", 100, 101}, PenCase{13, "l3", 97, 100},
                      PenCase{13, "E3", 103, 97}, PenCase{13, "F3", 103, 103},
                      PenCase{13, "G3", 97, 103}, PenCase{13, "H3", 97, 97},
                      PenCase{13, "U-10", 100, 110}, PenCase{13, "R1 0", 110, 100},
                      PenCase{13, " r 5 ; d 2 ;", 105, 102}, PenCase{13, "M50,60", 50, 60},
                      PenCase{13, "m 50 , 60", 50, 60}, PenCase{13, "M+5,-3", 105, 97},
                      PenCase{13, "M-5,+3", 95, 103}, PenCase{13, "M+5,3", 105, 103},
                      PenCase{13, "BR5NU9", 105, 100}, PenCase{13, "NM10,10R1", 101, 100},
                      PenCase{13, "S8R10", 120, 100}, PenCase{13, "S2R3", 101, 100},
                      PenCase{13, "S3R1R1R1R1", 100, 100}, PenCase{13, "S8M+5,-5", 110, 90},
                      PenCase{13, "S8TA90M50,60", 50, 60}, PenCase{13, "TA180R10", 90, 100},
                      PenCase{13, "TA360R10", 110, 100}, PenCase{13, "TA-360R10", 110, 100},
                      PenCase{13, "ta45;ta;r10", 110, 100}));

// Figures measured on the BASIC interpreter, all from (100, 100).
INSTANTIATE_TEST_SUITE_P(
    MeasuredTurns, GfxDrawPenTest,
    ::testing::Values(PenCase{1, "TA90 R10", 100, 92}, PenCase{1, "A1 R10", 100, 92},
                      PenCase{1, "TA45 R10", 107, 94}, PenCase{1, "A1 U10", 88, 100},
                      PenCase{1, "S8 R10", 120, 100}, PenCase{2, "TA90 R10", 100, 96},
                      PenCase{2, "TA-90 R10", 100, 104}, PenCase{2, "TA30 R100", 187, 79},
                      PenCase{1, "TA90M+10,0", 100, 92}, PenCase{2, "A3R10", 100, 104},
                      PenCase{1, "A2U10", 100, 110}));

// A move of 3 lights 4 pixels, x = 10 to 13, since the starting pixel is drawn too. The second
// text has no C and still draws in 2.
TEST(GfxDraw, LinesIncludeBothEndsInTheColourOfC) {
  GfxDrawScreen s(7, 10, 10);
  s.gfx.Draw("C2R3");
  for (int x = 10; x <= 13; ++x) EXPECT_EQ(s.At(x, 10), 2);
  EXPECT_EQ(s.LitCount(), 4u);
  s.gfx.Draw("D2");  // the colour stays for later texts
  EXPECT_EQ(s.At(13, 12), 2);
  EXPECT_EQ(s.adapter.penColour, 2);
}

// B moves without drawing and N returns to the start, each for one move. BR2 goes dark from x = 10
// to 12 and the R2 after it draws 12 to 14; ND3 draws down to y = 13, and R1 then starts from (14,
// 10) again.
TEST(GfxDraw, PrefixesApplyToTheNextMoveOnly) {
  GfxDrawScreen s(13, 10, 10);
  s.gfx.Draw("c5 BR2 R2");
  EXPECT_EQ(s.At(11, 10), 0);
  EXPECT_EQ(s.At(12, 10), 5);
  EXPECT_EQ(s.At(14, 10), 5);
  s.gfx.Draw("ND3 R1");
  EXPECT_EQ(s.At(14, 13), 5);
  EXPECT_EQ(s.At(15, 10), 5);
  EXPECT_EQ(s.Pen(), std::make_pair(15, 10));
}

// S8 doubles R5 to 10 pixels although it came in an earlier text. In mode 1 a quarter turn also
// corrects for the shape of the pixels, so R10 at 90 degrees climbs 8 rows, from 100 to 92.
TEST(GfxDraw, ScaleAndAnglePersistBetweenTexts) {
  GfxDrawScreen s(1);
  s.gfx.Draw("S8");
  s.gfx.Draw("R5");
  EXPECT_EQ(s.Pen(), std::make_pair(110, 100));
  s.gfx.Draw("S4TA90");
  s.gfx.Draw("R10");
  EXPECT_EQ(s.Pen(), std::make_pair(110, 92));
  EXPECT_EQ(s.adapter.drawAngle, 90);
}

// A reference runs from = to the semicolon, and names match in either case. U with -10 goes down,
// from 92 to 102. In M a referenced value does not count as signed, so -10 is an absolute y, and
// the pen may stand above the screen.
TEST(GfxDraw, VariableReferencesGiveValues) {
  GfxDrawScreen s(1);
  const DrawVariable variables[] = {{"angle", 90}, {"n%", -10}};
  s.gfx.Draw("ta=angle;r10", variables);
  EXPECT_EQ(s.Pen(), std::make_pair(100, 92));
  s.gfx.Draw("TA0 U=N%;", variables);
  EXPECT_EQ(s.Pen(), std::make_pair(100, 102));
  s.gfx.Draw("M=angle;,= n% ;", variables);
  EXPECT_EQ(s.Pen(), std::make_pair(90, -10));
}

// P2,1 fills with 2 up to border colour 1. The box spans 40 to 60 both ways, so (41, 59) is a
// corner of its inside and (39, 50) lies just beyond the edge. Painting leaves the pen where it
// was.
TEST(GfxDraw, PaintFillsAtThePen) {
  GfxDrawScreen s(7, 50, 50);
  s.gfx.Draw("C1 BM40,40 R20 D20 L20 U20 BM50,50 P2,1");
  EXPECT_EQ(s.At(50, 50), 2);
  EXPECT_EQ(s.At(41, 59), 2);
  EXPECT_EQ(s.At(40, 40), 1);
  EXPECT_EQ(s.At(39, 50), 0);
  EXPECT_EQ(s.Pen(), std::make_pair(50, 50));
}

// Colours above the mode's range draw as its highest attribute, in C and in P alike.
struct ColourText {
  int mode;
  const char* text;
  int attribute;  // of the pixel at (10, 10)
};

void PrintTo(const ColourText& c, std::ostream* out) {
  *out << "mode " << c.mode << " " << c.text;
}

class GfxDrawColourTest : public ::testing::TestWithParam<ColourText> {};

TEST_P(GfxDrawColourTest, IsClampedToTheMode) {
  const ColourText& c = GetParam();
  GfxDrawScreen s(c.mode, 10, 10);
  const DrawVariable variables[] = {{"big", 30000}};
  // A colour that is too high must be accepted and lowered, not refused, so the text has to finish
  // without an error before the pixel is looked at.
  EXPECT_EQ(DrawError(s.gfx, c.text, variables), 0);
  EXPECT_EQ(s.At(10, 10), c.attribute);
}

// The P rows check fill and border apart. With P9999,0 the pen already stands on the border colour
// 0, so nothing is painted. In the last row the border 9998 has to become 15 as well: left as it
// is, it would match no pixel and the fill from (50, 50) would run over the box to (10, 10).
const ColourText kColourTexts[] = {
    {1, "C4R1", 3},
    {1, "C3R1", 3},
    {1, "C2R1", 2},
    {2, "C2R1", 1},
    {7, "C16R1", 15},
    {13, "C256R1", 255},
    {13, "C255R1", 255},
    {9, "C1000000000R1", 15},
    {8, "C=big;R1", 15},
    {1, "P256,1", 3},
    {1, "P9999,0", 0},
    {7, "C1BM9,9R2D2L2U2BM10,10P9998,1", 15},  // fill 15 inside the box
    {7, "C15BM9,9R2D2L2U2BM50,50P3,9998", 0},  // the border 15 keeps the box empty
};

INSTANTIATE_TEST_SUITE_P(Texts, GfxDrawColourTest, ::testing::ValuesIn(kColourTexts));

struct BadText {
  int mode;
  const char* text;
};

void PrintTo(const BadText& bad, std::ostream* out) {
  *out << bad.text;
}

class GfxDrawErrorTest : public ::testing::TestWithParam<BadText> {};

TEST_P(GfxDrawErrorTest, MalformedOrOutOfRangeIsAnIllegalCall) {
  GfxDrawScreen s(GetParam().mode);
  const DrawVariable variables[] = {{"a", 3}};
  EXPECT_EQ(DrawError(s.gfx, GetParam().text, variables), 5) << GetParam().text;
  // The faulty command must not have drawn before its error was raised.
  EXPECT_EQ(s.LitCount(), 0u);
}

// Together with the accepted texts above, these rows fix the limits: S takes 1 to 255, A 0 to 3,
// TA -360 to 360, C up to 1000000000 and P up to 9999. A sign needs digits after it, a reference
// needs its closing semicolon, and a tab is not skipped as a blank is.
INSTANTIATE_TEST_SUITE_P(
    Texts, GfxDrawErrorTest,
    ::testing::Values(BadText{13, "Q"}, BadText{13, "X=a;"}, BadText{13, "M10"},
                      BadText{13, "M10,"}, BadText{13, "M,10"}, BadText{13, "S0"},
                      BadText{13, "S256"}, BadText{13, "S"}, BadText{13, "A4"}, BadText{13, "A-1"},
                      BadText{13, "TA361"}, BadText{13, "TA-361"}, BadText{13, "T45"},
                      BadText{13, "C-1"}, BadText{13, "C1000000001"}, BadText{13, "R+"},
                      BadText{13, "R-"}, BadText{13, "P1"}, BadText{13, "P1,"},
                      BadText{1, "P10000,1"}, BadText{13, "P1,10000"}, BadText{13, "=a;"},
                      BadText{13, "U=nosuch;"}, BadText{13, "U=a"}, BadText{13, "R32768"},
                      BadText{13, "R99999999999999"}, BadText{13, "M10000000,0"},
                      BadText{13, "\tR1"}, BadText{13, ".5R1"}));

// A text is not checked as a whole beforehand: C3R5 is drawn and moves the pen before Q raises
// error 5.
TEST(GfxDraw, TextsAreRunUpToTheFault) {
  GfxDrawScreen s(13, 10, 10);
  EXPECT_EQ(DrawError(s.gfx, "C3R5Q"), 5);
  EXPECT_EQ(s.At(15, 10), 3);
  EXPECT_EQ(s.Pen(), std::make_pair(15, 10));
}

// Each move covers about 32767 * 255 / 4 = 2,088,896 columns, which fits an int by itself. Their
// sum passes 2,147,483,647 at the 1029th move, so 1100 of them have to end in an error and not in
// a wrapped position.
TEST(GfxDraw, PenRunningOutOfRangeIsAnIllegalCall) {
  GfxDrawScreen s(13);
  std::string text = "S255";
  for (int i = 0; i < 1100; ++i) text += "BR32767";
  EXPECT_EQ(DrawError(s.gfx, text), 5);
}

TEST(GfxDraw, TextLongerThanTheStringLimitIsOutOfStringSpace) {
  GfxDrawScreen s(13, 10, 10);
  // "R5" takes two characters, so this text is exactly as long as the limit allows. The next one
  // is a single character longer and is refused before any of it runs: the pen stays at x = 15.
  std::string text = "R5" + std::string(kMaxStringLength - 2, ';');
  EXPECT_EQ(DrawError(s.gfx, text), 0);
  EXPECT_EQ(s.At(15, 10), 15);
  text = "R5" + std::string(kMaxStringLength - 1, ';');
  EXPECT_EQ(DrawError(s.gfx, text), 14);
  EXPECT_EQ(s.At(20, 10), 0);
  EXPECT_EQ(s.Pen(), std::make_pair(15, 10));
}

// The region rotation redraws a rectangle from its centre as rows of runs.
struct RotationCase {
  int mode;
  int angle;
};

void PrintTo(const RotationCase& c, std::ostream* out) {
  *out << "mode " << c.mode << " angle " << c.angle;
}

class GfxDrawRotationTest : public ::testing::TestWithParam<RotationCase> {};

TEST_P(GfxDrawRotationTest, RunsRedrawTheRectangleTurnedAboutThePen) {
  const RotationCase& c = GetParam();
  GfxDrawScreen s(c.mode);
  const int x1 = 10;
  const int y1 = 20;
  const int upper[] = {1, 1, 2, 2, 2, 3};
  for (int i = 0; i < 6; ++i) {
    s.gfx.SetPixel(x1 + i, y1, upper[i]);
    s.gfx.SetPixel(x1 + i, y1 + 1, 4);
  }
  // Clears the pattern, so whatever is lit at the end was drawn by the text below.
  s.gfx.Line(x1, y1, x1 + 5, y1 + 1, 0, LineKind::kFilledBox);
  // Setting a pixel also moves the pen, here to the centre (12.5, 20.5), which becomes (12, 20).
  // The text below counts its offsets from that point.
  s.gfx.SetPixel((x1 + x1 + 5) / 2.0, (y1 + y1 + 1) / 2.0, 0);
  ASSERT_EQ(s.Pen(), std::make_pair(12, 20));
  const DrawVariable variables[] = {{"angle", c.angle}};
  // From (12, 20) the pen goes dark to (10, 20). c1r2 draws x = 10 to 12, then c2r3 starts on 12
  // again and recolours it, which gives 1 1 2 2 2 2. The next bm steps back 5 and down 1 for the
  // lower row. The minus in -2 makes M relative, so the angle turns these jumps too.
  s.gfx.Draw("ta=angle;bm-2,-0c1r2c2r3bm-5,+1c4r5bm-5,+1", variables);

  // At angle 0 the rows come back in place, the last column taking its neighbour's
  // colour; half a turn maps (x, y) to (2 * 12 - x, 2 * 20 - y).
  const int expectedUpper[] = {1, 1, 2, 2, 2, 2};
  for (int i = 0; i < 6; ++i) {
    int x = x1 + i;
    int y = y1;
    int xLower = x1 + i;
    int yLower = y1 + 1;
    if (c.angle == 180) {
      x = 24 - x;
      y = 40 - y;
      xLower = 24 - xLower;
      yLower = 40 - yLower;
    }
    EXPECT_EQ(s.At(x, y), expectedUpper[i]) << i;
    EXPECT_EQ(s.At(xLower, yLower), 4) << i;
  }
  // Two rows of six and nothing else: no pixel of the first pattern is left, and the turned rows
  // do not overlap.
  EXPECT_EQ(s.LitCount(), 12u);
  EXPECT_EQ(s.adapter.drawAngle, c.angle);
}

INSTANTIATE_TEST_SUITE_P(Modes, GfxDrawRotationTest,
                         ::testing::Values(RotationCase{13, 0}, RotationCase{13, 180},
                                           RotationCase{7, 0}, RotationCase{9, 180},
                                           RotationCase{8, 0}));

}  // namespace
}  // namespace vellamor

namespace vellamor {
namespace {

// --- The work of long drawing -------------------------------------------------------

TEST(GfxDrawWork, AttendIsCalledAsTheWorkGrowsAndNotForShortDrawing) {
  GfxDrawScreen s(13);
  int calls = 0;
  s.gfx.SetAttend([&] { ++calls; });
  s.gfx.Draw("c1r10d10l10u10");
  EXPECT_EQ(calls, 0);
  // Each fill is the screen's 64,000 pixels of work, so one call every few fills.
  std::string fills;
  // The border colour 3 is nowhere on the screen, and the two fill colours alternate, so each fill
  // has the whole screen to recolour.
  for (int i = 0; i < 40; ++i) fills += "p1,3p2,3";
  s.gfx.Draw(fills);
  // Both texts: 5 commands and 4 segments of 11 pixels, then 80 fills.
  const std::uint64_t work = 5 * kDrawCommandWork + 4 * 11 + 80 * (kDrawCommandWork + 64000);
  // Work left over from one text counts towards the next, so the sum of both is divided; the
  // remainder has not yet caused a call.
  EXPECT_EQ(calls, static_cast<int>(work / kAttendWork));
}

TEST(GfxDrawWork, AnEndThrownFromAttendStopsTheDrawing) {
  GfxDrawScreen s(13);
  // Draw must let the exception through and not turn it into an error number. The fills have to
  // add up to at least one kAttendWork, or the callback would never run.
  s.gfx.SetAttend([] { throw ProgramEnd{false}; });
  std::string fills;
  for (int i = 0; i < 40; ++i) fills += "p1,3p2,3";
  EXPECT_THROW(s.gfx.Draw(fills), ProgramEnd);
}

TEST(GfxDrawWork, TheBoundStopsTheDrawingWithWhatWasDrawnBeforeItKept) {
  GfxDrawScreen s(13, 0, 0);
  {
    // Three commands and a line of 11 pixels fit; the next command does not.
    const DrawWorkLimit limit(s.gfx, 3 * kDrawCommandWork + 11);
    // The text needs three commands and two lines of 11 pixels, so the bound lacks the work for
    // the line of d10. The pen therefore stays at the end of r10.
    EXPECT_EQ(DrawError(s.gfx, "c2r10d10"), error_code::kTooMuchDrawing);
    EXPECT_EQ(s.LitCount(), 11u);
    EXPECT_EQ(s.Pen(), (std::pair<int, int>{10, 0}));
    EXPECT_EQ(DrawError(s.gfx, "r1"), error_code::kTooMuchDrawing);  // spent for good
  }
  EXPECT_EQ(DrawError(s.gfx, "d10"), 0);  // the bound went with its scope
  // d10 covers 11 pixels, but (10, 0) was already lit by r10: 11 + 10 = 21.
  EXPECT_EQ(s.LitCount(), 21u);
}

TEST(GfxDrawWork, ASegmentCostsNoMoreThanCrossingTheScreen) {
  GfxDrawScreen s(13, 0, 0);
  // Mode 13 is 320 pixels wide, so each line may cost 320 at most. Charged by its full length of
  // 30,001 pixels, the first one would already break the bound.
  const DrawWorkLimit limit(s.gfx, 2 * (kDrawCommandWork + 320));
  EXPECT_EQ(DrawError(s.gfx, "r30000l30000"), 0);
}

}  // namespace
}  // namespace vellamor
