// Small BASIC graphics programs whose results were recorded on the interpreter: the
// fill that stops at a run of its own colour, the pen that POINT leaves alone and
// GET and PUT move, colours above a mode's range, and DRAW's C and P values.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/graphics_services.h"
#include "tests/error_of.h"

namespace vellamor {
namespace {

struct Probe {
  int x, y, attribute;
};

struct FidelityCase {
  const char* name;
  int mode;
  std::function<void(GraphicsServices&)> program;
  std::vector<Probe> probes;
  std::size_t litPixels;  // pixels not of attribute 0 afterwards
  std::pair<int, int> pen;
  int error = 0;  // the BASIC error the program raises
};

void PrintTo(const FidelityCase& c, std::ostream* out) {
  *out << c.name << " in mode " << c.mode;
}

class GfxFidelityTest : public ::testing::TestWithParam<FidelityCase> {};

TEST_P(GfxFidelityTest, MatchesTheInterpreter) {
  const FidelityCase& c = GetParam();
  AdapterState adapter;
  GraphicsServices gfx(adapter);
  gfx.SetMode(c.mode);
  EXPECT_EQ(ErrorOf([&] { c.program(gfx); }), c.error);
  for (const Probe& p : c.probes) {
    EXPECT_EQ(adapter.pixels[static_cast<std::size_t>(p.y * gfx.Width() + p.x)], p.attribute)
        << "at " << p.x << "," << p.y;
  }
  std::size_t lit = 0;
  for (std::uint8_t pixel : adapter.pixels) lit += pixel != 0 ? 1 : 0;
  EXPECT_EQ(lit, c.litPixels);
  EXPECT_EQ(std::make_pair(adapter.penX, adapter.penY), c.pen);
}

// LINE (40,40)-(200,160),3,B : LINE (41,100)-(199,100),2 : PAINT (100,60),2,3 fills the
// upper half only: the 560 pixels of the box, 59 rows of 159 above the line and the line.
void BoxCutByALineOfTheFillColour(GraphicsServices& gfx) {
  gfx.Line(40, 40, 200, 160, 3, LineKind::kOutlineBox);
  gfx.Line(41, 100, 199, 100, 2);
  gfx.Fill(100, 60, 2, 3);
}

const FidelityCase kCases[] = {
    {"PaintStopsAtARunOfTheFillColour",
     1,
     BoxCutByALineOfTheFillColour,
     {{100, 60, 2},
      {41, 41, 2},
      {199, 99, 2},
      {100, 100, 2},
      {41, 101, 0},
      {100, 159, 0},
      {40, 130, 3}},
     560 + 60 * 159,
     {100, 60}},
    // PSET (10,10),4 : Z = POINT(100,100) : DRAW "R20" draws from (10, 10).
    {"PointLeavesThePen",
     7,
     [](GraphicsServices& gfx) {
       gfx.SetPixel(10, 10, 4);
       gfx.ReadPixel(100, 100);
       gfx.ReadPixel(150.0, 120.0);
       gfx.Draw("R20");
     },
     {{10, 10, 4}, {30, 10, 4}, {100, 100, 0}, {120, 100, 0}},
     21,
     {30, 10}},
    // GET leaves the pen at its second corner as written, PUT at its (x, y).
    {"GetLeavesThePenAtItsSecondCorner",
     13,
     [](GraphicsServices& gfx) {
       BlockImage image(1000);
       gfx.Capture(50, 40, 20, 10, image);
       gfx.Draw("R5");
     },
     {{20, 10, 15}, {25, 10, 15}, {50, 40, 0}},
     6,
     {25, 10}},
    {"PutLeavesThePenAtItsCorner",
     13,
     [](GraphicsServices& gfx) {
       BlockImage image(10);
       gfx.SetPixel(0, 0, 9);
       gfx.Capture(0, 0, 1, 1, image);
       gfx.Put(60, 70, image, PutAction::kReplace);
       gfx.Draw("D5");
     },
     {{0, 0, 9}, {60, 70, 9}, {60, 75, 9}, {61, 70, 0}, {1, 1, 0}},
     7,
     {60, 75}},
    {"XorPutLeavesThePenAtItsCorner",
     2,
     [](GraphicsServices& gfx) {
       BlockImage image(10);
       gfx.Capture(5, 5, 0, 0, image);
       gfx.Put(200, 100, image, PutAction::kXor);
     },
     {},
     0,
     {200, 100}},
    // PSET (10,10),5 gives 3 in the 4-colour mode, colour 2 gives 1 in the 2-colour
    // mode, colour 20 gives 15 in a 16-colour mode; LINE ...,4,B draws in 3.
    {"SetPixelAboveTheRangeIsTheHighestAttribute",
     1,
     [](GraphicsServices& gfx) { gfx.SetPixel(10, 10, 5); },
     {{10, 10, 3}},
     1,
     {10, 10}},
    {"SetPixelAboveTheRangeIsTheHighestAttribute",
     2,
     [](GraphicsServices& gfx) { gfx.SetPixel(10, 10, 2); },
     {{10, 10, 1}},
     1,
     {10, 10}},
    {"SetPixelAboveTheRangeIsTheHighestAttribute",
     7,
     [](GraphicsServices& gfx) { gfx.SetPixel(10, 10, 20); },
     {{10, 10, 15}},
     1,
     {10, 10}},
    {"BoxAboveTheRangeIsTheHighestAttribute",
     1,
     [](GraphicsServices& gfx) { gfx.Line(10, 10, 20, 20, 4, LineKind::kOutlineBox); },
     {{10, 10, 3}, {20, 15, 3}},
     40,
     {20, 20}},
    // DRAW's C takes colours above the range (C5, and C256 and C32768 at 640 x 350).
    {"DrawColourAboveTheRangeIsTheHighestAttribute",
     1,
     [](GraphicsServices& gfx) { gfx.Draw("BM10,10 C5 R3"); },
     {{10, 10, 3}, {13, 10, 3}},
     4,
     {13, 10}},
    {"DrawColourAboveTheRangeIsTheHighestAttribute",
     9,
     [](GraphicsServices& gfx) { gfx.Draw("BM10,10 C256 R3 C1 BM10,20 C32768 R3"); },
     {{10, 10, 15}, {13, 10, 15}, {10, 20, 15}, {13, 20, 15}},
     8,
     {13, 20}},
    {"DrawColourAboveTheRangeIsTheHighestAttribute",
     13,
     [](GraphicsServices& gfx) { gfx.Draw("BM10,10 C256 R3"); },
     {{10, 10, 255}, {13, 10, 255}},
     4,
     {13, 10}},
    // P takes 0..9999 (P9999,0 is accepted; P10000 is an error), clamped as C is.
    {"DrawPaintTakesValuesUpTo9999",
     1,
     [](GraphicsServices& gfx) { gfx.Draw("C1 BM40,40 R20 D20 L20 U20 BM50,50 P9999,0 P9999,1"); },
     {{50, 50, 3}, {41, 59, 3}, {40, 40, 1}, {39, 50, 0}},
     80 + 19 * 19,
     {50, 50}},
    {"DrawPaintClampsTheBorderToo",
     1,
     [](GraphicsServices& gfx) { gfx.Draw("C3 BM40,40 R20 D20 L20 U20 BM50,50 P1,9999"); },
     {{50, 50, 1}, {40, 40, 3}, {39, 50, 0}},
     80 + 19 * 19,
     {50, 50}},
    {"DrawPaint10000IsAnIllegalCall",
     1,
     [](GraphicsServices& gfx) { gfx.Draw("BM50,50 P10000,0"); },
     {},
     0,
     {50, 50},
     5},
    {"DrawPaintBorder10000IsAnIllegalCall",
     1,
     [](GraphicsServices& gfx) { gfx.Draw("BM50,50 P1,10000"); },
     {},
     0,
     {50, 50},
     5},
};

INSTANTIATE_TEST_SUITE_P(RecordedPrograms, GfxFidelityTest, ::testing::ValuesIn(kCases),
                         [](const auto& p) {
                           return std::string(p.param.name) + "Mode" + std::to_string(p.param.mode);
                         });

}  // namespace
}  // namespace vellamor
