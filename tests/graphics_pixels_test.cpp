// Screen modes, palette, pixels and lines of the graphics services.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/errors.h"
#include "platform/graphics_services.h"
#include "platform/palette_tables.h"
#include "tests/error_of.h"

namespace vellamor {
namespace {

// Pairs an adapter state with the services that draw into it, already switched to the wanted mode.
// Tests act through gfx and then look at adapter directly, so a check does not depend on the
// reading functions it may be testing.
class GfxScreen {
 public:
  explicit GfxScreen(int mode) : gfx(adapter) { gfx.SetMode(mode); }
  // Reads memory directly, leaving the pen alone.
  int At(int x, int y) const {
    // Pixels are stored row by row, one byte each, so (3, 2) in a 320-wide mode is at 2 * 320 + 3
    // = 643. A point off the screen gives -1, which equals no attribute, instead of indexing
    // outside the vector.
    if (x < 0 || y < 0 || x >= gfx.Width() || y >= gfx.Height()) return -1;
    return adapter.pixels[static_cast<std::size_t>(y * gfx.Width() + x)];
  }
  // Collects the (x, y) of each pixel whose attribute is not 0. Something drawn in attribute 0
  // therefore doesn't count, and a pixel drawn twice counts once.
  std::set<std::pair<int, int>> Lit() const {
    std::set<std::pair<int, int>> lit;
    for (int y = 0; y < gfx.Height(); ++y) {
      for (int x = 0; x < gfx.Width(); ++x) {
        if (adapter.pixels[static_cast<std::size_t>(y * gfx.Width() + x)] != 0) lit.insert({x, y});
      }
    }
    return lit;
  }
  // Must stay declared before gfx: members are built in declaration order, and gfx is constructed
  // from adapter.
  AdapterState adapter;
  GraphicsServices gfx;
};

// --- Mode geometry and SetMode ---------------------------------------------------

struct ModeCase {
  // The columns depend on each other: maxAttribute is 2^(bits * planes) - 1, so 2 bits in 1 plane
  // give 3 and 1 bit in 4 planes gives 15. Likewise columns * 8 is the width, and cellHeight * 25
  // is the height.
  int mode, width, height, maxAttribute, bits, planes, columns, cellHeight, foreground;
  // What palette register 1 must hold right after the mode is set.
  std::uint32_t register1;
  PaletteMeaning paletteMeaning;
};

// GoogleTest finds this by argument-dependent lookup and uses it to name the case in a failure
// message.
void PrintTo(const ModeCase& c, std::ostream* out) {
  *out << "mode " << c.mode;
}

constexpr PaletteMeaning kStandard = PaletteMeaning::kStandardColour;

// The foreground is the highest attribute in each mode here except 13, where it is 15 although
// attributes go up to 255.
const ModeCase kModeCases[] = {
    {1, 320, 200, 3, 2, 1, 40, 8, 3, 11, kStandard},
    {2, 640, 200, 1, 1, 1, 80, 8, 1, 15, kStandard},
    {7, 320, 200, 15, 1, 4, 40, 8, 15, 1, kStandard},
    {8, 640, 200, 15, 1, 4, 80, 8, 15, 1, kStandard},
    {9, 640, 350, 15, 1, 4, 80, 14, 15, 1, PaletteMeaning::kEgaColour},
    {13, 320, 200, 255, 8, 1, 40, 8, 15, 1, PaletteMeaning::kDac},
};

class GfxModeTest : public ::testing::TestWithParam<ModeCase> {};

TEST_P(GfxModeTest, GeometryMatchesTheAdapter) {
  const ModeCase& c = GetParam();
  const ModeGeometry* g = FindModeGeometry(c.mode);
  // An ASSERT rather than an EXPECT, because the lines below dereference the pointer.
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->width, c.width);
  EXPECT_EQ(g->height, c.height);
  EXPECT_EQ(g->maxAttribute, c.maxAttribute);
  EXPECT_EQ(g->bitsPerPixelPerPlane, c.bits);
  EXPECT_EQ(g->planes, c.planes);
  EXPECT_EQ(g->textColumns, c.columns);
  EXPECT_EQ(g->cellHeight, c.cellHeight);
  EXPECT_EQ(g->paletteMeaning, c.paletteMeaning);
  EXPECT_TRUE(g->graphics);
}

// Spoils the drawing, palette, pen and text state in mode 1 first, so that a default found
// afterwards was put there by SetMode. The mode 1 case also shows that setting the current mode
// again resets it.
TEST_P(GfxModeTest, SetModeResetsScreenTextPaletteAndPen) {
  const ModeCase& c = GetParam();
  GfxScreen s(1);
  s.gfx.Line(0, 0, 100, 100, 2, LineKind::kFilledBox);
  // 4 is the default of register 1 in none of the listed modes (11, 15 or 1), so a register left
  // unreset would show.
  s.gfx.SetPalette(1, 4);
  s.gfx.Draw("s8ta30c1");
  s.adapter.text.row = 9;
  s.adapter.text.areaBottom = 12;
  s.adapter.text.grid[3][4] = 'x';
  s.adapter.textMemory[0] = 'q';
  const auto serial = s.adapter.frameSerial;

  s.gfx.SetMode(c.mode);
  EXPECT_EQ(s.gfx.Mode(), c.mode);
  EXPECT_EQ(s.gfx.Width(), c.width);
  ASSERT_EQ(s.adapter.pixels.size(), static_cast<std::size_t>(c.width * c.height));
  // ASSERT stops at the first wrong pixel instead of reporting up to 224000 of them.
  for (std::uint8_t p : s.adapter.pixels) ASSERT_EQ(p, 0);
  EXPECT_EQ(s.adapter.paletteRegisters, DefaultPaletteRegisters(c.mode));
  EXPECT_EQ(s.adapter.paletteRegisters[1], c.register1);
  EXPECT_EQ(s.adapter.dac, DefaultDac());
  // The pen starts at the centre, for example (320, 175) at 640 x 350.
  EXPECT_EQ(s.adapter.penX, c.width / 2);
  EXPECT_EQ(s.adapter.penY, c.height / 2);
  // The drawing language's scale and turn angle stay in force.
  EXPECT_EQ(s.adapter.drawScale, 8);
  EXPECT_EQ(s.adapter.drawAngle, 30);
  EXPECT_EQ(s.adapter.penColour, c.foreground);
  EXPECT_EQ(s.adapter.text.foreground, c.foreground);
  EXPECT_EQ(s.adapter.text.background, 0);
  EXPECT_EQ(s.adapter.text.row, 1);
  EXPECT_EQ(s.adapter.text.column, 1);
  EXPECT_EQ(s.adapter.text.areaTop, 1);
  EXPECT_EQ(s.adapter.text.areaBottom, kTextRows);
  EXPECT_EQ(s.adapter.text.grid[3][4], 0);
  // Text memory holds pairs of bytes, the character and then its colours: a cleared cell is a
  // space (32) followed by 7.
  EXPECT_EQ(s.adapter.textMemory[0], 32);
  EXPECT_EQ(s.adapter.textMemory[1], 7);
  EXPECT_GT(s.adapter.frameSerial, serial);
}

INSTANTIATE_TEST_SUITE_P(AllGraphicsModes, GfxModeTest, ::testing::ValuesIn(kModeCases),
                         [](const auto& p) { return "Mode" + std::to_string(p.param.mode); });

// In text mode reading a pixel gives -1 without an error, while the drawing calls raise error 5.
TEST(GfxModes, TextModeHasTheRenderedSizeAndNoPixels) {
  GfxScreen s(0);
  const ModeGeometry& g = s.adapter.geometry;
  EXPECT_FALSE(g.graphics);
  EXPECT_EQ(g.width, 640);
  EXPECT_EQ(g.height, 400);
  EXPECT_EQ(g.maxAttribute, 15);
  EXPECT_EQ(g.textColumns, 80);
  EXPECT_EQ(g.paletteMeaning, PaletteMeaning::kEgaColour);
  EXPECT_EQ(s.adapter.text.foreground, 7);
  // Register 6 holds colour 20, not 6: through EgaColour 20 is (42, 21, 0), the same as standard
  // colour 6, whereas 6 would be (42, 42, 0).
  EXPECT_EQ(s.adapter.paletteRegisters[6], 20u);
  for (std::size_t i = 0; i < s.adapter.textMemory.size(); i += 2) {
    ASSERT_EQ(s.adapter.textMemory[i], 32);
    ASSERT_EQ(s.adapter.textMemory[i + 1], 7);
  }
  EXPECT_EQ(s.gfx.ReadPixel(0, 0), -1);
  EXPECT_EQ(ErrorOf([&] { s.gfx.SetPixel(0, 0, 1); }), 5);
  EXPECT_EQ(ErrorOf([&] { s.gfx.Line(0, 0, 5, 5, 1); }), 5);
  EXPECT_EQ(ErrorOf([&] { s.gfx.Draw("r5"); }), 5);
}

TEST(GfxModes, UnknownModeIsAnIllegalCallAndChangesNothing) {
  GfxScreen s(7);
  s.gfx.SetPixel(3, 3, 9);
  // Covers the gaps between the known modes and both sides of the range; 256 would pass as mode 0
  // if the number were cut to a byte.
  for (int mode : {-1, 3, 4, 5, 6, 10, 11, 12, 14, 256}) {
    EXPECT_EQ(FindModeGeometry(mode), nullptr) << mode;
    EXPECT_EQ(ErrorOf([&] { s.gfx.SetMode(mode); }), 5) << mode;
  }
  EXPECT_EQ(s.gfx.Mode(), 7);
  EXPECT_EQ(s.At(3, 3), 9);
}

// --- Palette ---------------------------------------------------------------------

TEST(GfxPaletteTables, StandardColoursAndDefaultDac) {
  EXPECT_EQ(StandardColours()[6], (Rgb6{42, 21, 0}));
  EXPECT_EQ(StandardColours()[9], (Rgb6{21, 21, 63}));
  const auto& dac = DefaultDac();
  for (int i = 0; i < 16; ++i)
    EXPECT_EQ(dac[static_cast<std::size_t>(i)], StandardColours()[static_cast<std::size_t>(i)]);
  EXPECT_EQ(dac[16], (Rgb6{0, 0, 0}));
  EXPECT_EQ(dac[23], (Rgb6{24, 24, 24}));
  EXPECT_EQ(dac[31], (Rgb6{63, 63, 63}));
  // Entries 32 to 247 are nine rings of 24 hues, each starting at blue: 32, 56 and 80 at full
  // brightness, then the same three saturations from 104 and from 176. Within a ring the hue moves
  // a sixth every 4 entries, so 36 is magenta and 40 red. From 248 on the entries are black.
  const std::pair<int, Rgb6> corners[] = {
      {32, {0, 0, 63}},  {36, {63, 0, 63}}, {40, {63, 0, 0}},    {44, {63, 63, 0}},
      {48, {0, 63, 0}},  {52, {0, 63, 63}}, {55, {0, 16, 63}},   {56, {31, 31, 63}},
      {104, {0, 0, 28}}, {176, {0, 0, 16}}, {224, {11, 11, 16}}, {247, {11, 12, 16}},
      {248, {0, 0, 0}},  {255, {0, 0, 0}},
  };
  for (const auto& [index, rgb] : corners)
    EXPECT_EQ(dac[static_cast<std::size_t>(index)], rgb) << index;
}

// The low three bits add 42 to red, green and blue, the high three add 21. So 20, binary 010100,
// has the strong red and the weak green bit and gives (42, 21, 0).
TEST(GfxPaletteTables, EgaColourBitsAreRgbRGB) {
  EXPECT_EQ(EgaColour(0), (Rgb6{0, 0, 0}));
  EXPECT_EQ(EgaColour(1), (Rgb6{0, 0, 42}));
  EXPECT_EQ(EgaColour(8), (Rgb6{0, 0, 21}));
  EXPECT_EQ(EgaColour(20), (Rgb6{42, 21, 0}));
  EXPECT_EQ(EgaColour(56), (Rgb6{21, 21, 21}));
  EXPECT_EQ(EgaColour(6), (Rgb6{42, 42, 0}));
  EXPECT_EQ(EgaColour(63), (Rgb6{63, 63, 63}));
}

struct PaletteCase {
  int mode, attribute;
  std::int32_t value;
  bool accepted;
};

void PrintTo(const PaletteCase& c, std::ostream* out) {
  *out << "mode " << c.mode << " attribute " << c.attribute << " value " << c.value;
}

class GfxPaletteRangeTest : public ::testing::TestWithParam<PaletteCase> {};

// A refused call must raise error 5 and leave both the registers and the DAC as they were; for an
// accepted one only the absence of an error is checked here.
TEST_P(GfxPaletteRangeTest, AcceptsOnlyTheModesValues) {
  const PaletteCase& c = GetParam();
  GfxScreen s(c.mode);
  const auto before = s.adapter.paletteRegisters;
  const auto dacBefore = s.adapter.dac;
  const int error = ErrorOf([&] { s.gfx.SetPalette(c.attribute, c.value); });
  if (c.accepted) {
    EXPECT_EQ(error, 0);
  } else {
    EXPECT_EQ(error, 5);
    EXPECT_EQ(s.adapter.paletteRegisters, before);
    EXPECT_EQ(s.adapter.dac, dacBefore);
  }
}

// Each mode is tried at its last valid attribute or value and just beyond. In mode 13 the value
// packs three components of at most 63, so 64, 0x4000 and 0x400000 each put 64 into a different
// one and are refused.
INSTANTIATE_TEST_SUITE_P(
    Ranges, GfxPaletteRangeTest,
    ::testing::Values(PaletteCase{1, 3, 15, true}, PaletteCase{1, 4, 1, false},
                      PaletteCase{1, 1, 16, false}, PaletteCase{1, -1, 1, false},
                      PaletteCase{2, 1, 15, true}, PaletteCase{2, 2, 1, false},
                      PaletteCase{7, 15, 15, true}, PaletteCase{8, 15, 16, false},
                      PaletteCase{9, 15, 63, true}, PaletteCase{9, 15, 64, false},
                      PaletteCase{9, 1, -1, false}, PaletteCase{0, 15, 63, true},
                      PaletteCase{0, 16, 1, false}, PaletteCase{13, 255, 0x3F3F3F, true},
                      PaletteCase{13, 256, 0, false}, PaletteCase{13, 1, 64, false},
                      PaletteCase{13, 1, 0x4000, false}, PaletteCase{13, 1, 0x400000, false},
                      PaletteCase{13, 1, -1, false}));

TEST(GfxPalette, RegistersTakeColourNumbers) {
  GfxScreen s(9);
  s.gfx.SetPalette(6, 6);
  EXPECT_EQ(s.adapter.paletteRegisters[6], 6u);
  GfxScreen one(1);
  one.gfx.SetPalette(2, 4);
  EXPECT_EQ(one.adapter.paletteRegisters[2], 4u);
}

TEST(GfxPalette, Mode13WritesTheDacEntryFromTheComponents) {
  GfxScreen s(13);
  const auto registers = s.adapter.paletteRegisters;
  // Red is the lowest byte, then green, then blue: 42 + 5376 + 458752 = 464170 is split back into
  // (42, 21, 7).
  s.gfx.SetPalette(200, 42 + 256 * 21 + 65536 * 7);
  EXPECT_EQ(s.adapter.dac[200], (Rgb6{42, 21, 7}));
  EXPECT_EQ(s.adapter.paletteRegisters, registers);
}

TEST(GfxPalette, ResetRestoresRegistersAndDac) {
  GfxScreen s(1);
  s.gfx.SetPalette(1, 2);
  // 768 bytes are 256 entries of three components. Loading them spoils the whole DAC, which
  // SetPalette in mode 1 would not show, so the reset is checked on both tables.
  std::vector<std::uint8_t> table(768, 10);
  s.gfx.LoadColourRegisters(table);
  s.gfx.ResetPalette();
  EXPECT_EQ(s.adapter.paletteRegisters[1], 11u);
  EXPECT_EQ(s.adapter.dac, DefaultDac());
}

TEST(GfxPalette, LoadColourRegistersMasksToSixBits) {
  GfxScreen s(13);
  // One triple more than the 768 bytes needed, to show that a longer table is accepted. The values
  // i * 7 pass 63 early: byte 10 is 70 and must be stored as 70 & 63 = 6.
  std::vector<std::uint8_t> table(771);
  for (std::size_t i = 0; i < table.size(); ++i) table[i] = static_cast<std::uint8_t>(i * 7);
  s.gfx.LoadColourRegisters(table);
  for (std::size_t i = 0; i < 256; ++i) {
    for (std::size_t c = 0; c < 3; ++c) ASSERT_EQ(s.adapter.dac[i][c], table[i * 3 + c] & 63);
  }
  const auto dac = s.adapter.dac;
  // One byte short is refused before anything is written, so the DAC must still equal the copy
  // taken above.
  EXPECT_EQ(ErrorOf([&] { s.gfx.LoadColourRegisters(std::span(table).first(767)); }), 5);
  EXPECT_EQ(s.adapter.dac, dac);
}

// --- Pixels ------------------------------------------------------------------------

TEST(GfxRounding, HalvesGoToTheEvenNeighbour) {
  // Values beyond the int range stop at its ends. The lowest int is written as -2147483647 - 1
  // because 2147483648 does not fit an int literal.
  const std::pair<double, int> cases[] = {{0.5, 0},           {1.5, 2},
                                          {2.5, 2},           {3.5, 4},
                                          {-0.5, 0},          {-1.5, -2},
                                          {-2.5, -2},         {2.4999, 2},
                                          {2.5001, 3},        {-2.6, -3},
                                          {12.49, 12},        {12.51, 13},
                                          {1e12, 2147483647}, {-1e12, -2147483647 - 1}};
  for (const auto& [value, rounded] : cases) EXPECT_EQ(RoundHalfEven(value), rounded) << value;
}

TEST(GfxPixels, SetReadAndPen) {
  GfxScreen s(7);
  s.gfx.SetPixel(10, 20, 12);
  EXPECT_EQ(s.At(10, 20), 12);
  EXPECT_EQ(s.adapter.penX, 10);
  EXPECT_EQ(s.adapter.penY, 20);
  // Reading leaves the pen where it was.
  EXPECT_EQ(s.gfx.ReadPixel(30, 40), 0);
  // Real arguments select the other overload, which must leave the pen alone as well.
  EXPECT_EQ(s.gfx.ReadPixel(30.0, 40.0), 0);
  EXPECT_EQ(s.adapter.penX, 10);
  EXPECT_EQ(s.adapter.penY, 20);
}

TEST(GfxPixels, RealCoordinatesRoundHalfToEven) {
  GfxScreen s(13);
  s.gfx.SetPixel(2.5, 3.5, 200);   // (2, 4)
  s.gfx.SetPixel(5.5, 6.49, 201);  // (6, 6)
  EXPECT_EQ(s.At(2, 4), 200);
  EXPECT_EQ(s.At(6, 6), 201);
  EXPECT_EQ(s.gfx.ReadPixel(2.4, 4.4), 200);
  EXPECT_EQ(s.adapter.penX, 6);
  EXPECT_EQ(s.Lit().size(), 2u);
}

TEST(GfxPixels, OutsideIsIgnoredAndReadsMinusOne) {
  GfxScreen s(2);
  // The first element spells out std::pair because the type of the whole braced list is deduced
  // from it.
  for (auto [x, y] : {std::pair{-1, 0}, {640, 0}, {0, -1}, {0, 200}, {-100000, 100000}}) {
    s.gfx.SetPixel(x, y, 1);
    EXPECT_EQ(s.gfx.ReadPixel(x, y), -1);
    // The pen moves to the point as given, even when no pixel can be drawn there.
    EXPECT_EQ(s.adapter.penX, x);
  }
  EXPECT_TRUE(s.Lit().empty());
}

// A value outside a byte is an error that draws nothing, unlike one that fits a byte but exceeds
// the mode's range, which is lowered to the highest attribute.
TEST(GfxPixels, AttributeOutsideAByteIsIllegal) {
  GfxScreen s(1);
  EXPECT_EQ(ErrorOf([&] { s.gfx.SetPixel(1, 1, 256); }), 5);
  EXPECT_EQ(ErrorOf([&] { s.gfx.SetPixel(1, 1, -2); }), 5);
  EXPECT_EQ(ErrorOf([&] { s.gfx.Line(1, 1, 5, 5, 300); }), 5);
  EXPECT_TRUE(s.Lit().empty());
}

TEST(GfxPixels, AttributesAboveTheModeDrawAsItsHighest) {
  GfxScreen cga(1);
  cga.gfx.SetPixel(1, 1, 15);
  // 12 tells limiting from masking: 12 & 3 would be 0, while the highest attribute is 3. The 2 in
  // mode 2 and the 20 in mode 9 do the same below.
  cga.gfx.SetPixel(2, 1, 12);
  cga.gfx.Line(0, 3, 3, 3, 14);
  cga.gfx.Ellipse(100, 100, 10, 1, 4);
  cga.gfx.Line(50, 50, 60, 60, 0, LineKind::kFilledBox);
  cga.gfx.Line(50, 50, 60, 60, 255, LineKind::kOutlineBox);
  EXPECT_EQ(cga.adapter.penColour, 3);
  cga.gfx.Fill(55, 55, 1, 200);  // the border 200 is the 3 of the box
  EXPECT_EQ(cga.At(1, 1), 3);
  EXPECT_EQ(cga.At(2, 1), 3);
  EXPECT_EQ(cga.At(3, 3), 3);
  EXPECT_EQ(cga.At(110, 100), 3);
  EXPECT_EQ(cga.At(50, 50), 3);
  EXPECT_EQ(cga.At(55, 55), 1);
  // Outside the box, so still 0: the fill recognised the border and did not leak past it.
  EXPECT_EQ(cga.At(45, 55), 0);
  GfxScreen mono(2);
  mono.gfx.SetPixel(1, 1, 15);
  mono.gfx.SetPixel(2, 1, 2);
  EXPECT_EQ(mono.At(1, 1), 1);
  EXPECT_EQ(mono.At(2, 1), 1);
  GfxScreen ega(9);
  ega.gfx.SetPixel(1, 1, 31);
  ega.gfx.SetPixel(2, 1, 20);
  EXPECT_EQ(ega.At(1, 1), 15);
  EXPECT_EQ(ega.At(2, 1), 15);
  GfxScreen vga(13);
  vga.gfx.SetPixel(1, 1, 255);
  EXPECT_EQ(vga.At(1, 1), 255);
}

TEST(GfxPixels, ForegroundAttributeIsTheTextColourWithinTheMode) {
  GfxScreen s(1);
  EXPECT_EQ(s.gfx.ForegroundAttribute(), 3);
  // A text colour above the mode's range shows as its highest attribute, as printed text does.
  s.adapter.text.foreground = 14;
  EXPECT_EQ(s.gfx.ForegroundAttribute(), 3);
  s.gfx.SetPixel(5, 5, kForegroundAttribute);
  EXPECT_EQ(s.At(5, 5), 3);
  // The text colour is looked up when the pixel is drawn, so a change takes effect without setting
  // the mode again.
  s.adapter.text.foreground = 2;
  s.gfx.SetPixel(6, 5, kForegroundAttribute);
  EXPECT_EQ(s.At(6, 5), 2);
  GfxScreen vga(13);
  vga.adapter.text.foreground = 9;
  vga.gfx.Line(0, 0, 3, 0, kForegroundAttribute);
  EXPECT_EQ(vga.At(3, 0), 9);
}

// --- Lines and boxes ----------------------------------------------------------------

TEST(GfxLines, SegmentIncludesBothEndsAndMovesThePen) {
  GfxScreen s(13);
  s.gfx.Line(10, 10, 20, 14, 7);
  EXPECT_EQ(s.At(10, 10), 7);
  EXPECT_EQ(s.At(20, 14), 7);
  // The longer axis spans 10 steps, which makes 11 pixels with both ends.
  EXPECT_EQ(s.Lit().size(), 11u);
  EXPECT_EQ(s.adapter.penX, 20);
  EXPECT_EQ(s.adapter.penY, 14);
}

TEST(GfxLines, SegmentsAreConnectedAndIndependentOfTheirOrder) {
  // A fixed seed repeats the same segments on each run with a given standard library, so a failure
  // can be reproduced.
  std::mt19937 random(7);
  std::uniform_int_distribution<int> x(0, 319);
  std::uniform_int_distribution<int> y(0, 199);
  for (int trial = 0; trial < 300; ++trial) {
    const int x1 = x(random), y1 = y(random), x2 = x(random), y2 = y(random);
    GfxScreen forward(13);
    GfxScreen backward(13);
    forward.gfx.Line(x1, y1, x2, y2, 1);
    backward.gfx.Line(x2, y2, x1, y1, 1);
    const auto lit = forward.Lit();
    // Steps that fall halfway between two pixels must be settled the same way from either end, or
    // the two sets would differ.
    ASSERT_EQ(lit, backward.Lit()) << x1 << "," << y1 << " " << x2 << "," << y2;
    const int major = std::max(std::abs(x2 - x1), std::abs(y2 - y1));
    ASSERT_EQ(lit.size(), static_cast<std::size_t>(major + 1));
    // One pixel per step of the major axis, each within one of the previous.
    const bool alongX = std::abs(x2 - x1) >= std::abs(y2 - y1);
    std::map<int, int> byMajor;
    for (auto [px, py] : lit) byMajor[alongX ? px : py] = alongX ? py : px;
    // Keyed by the major coordinate, two pixels sharing one would collapse into a single entry, so
    // equal sizes prove there is one pixel per step.
    ASSERT_EQ(byMajor.size(), lit.size());
    for (auto it = std::next(byMajor.begin()); it != byMajor.end(); ++it) {
      ASSERT_LE(std::abs(it->second - std::prev(it)->second), 1);
    }
  }
}

TEST(GfxLines, ClippedSegmentKeepsItsCourse) {
  GfxScreen s(13);
  s.gfx.Line(-1000, -1000, 1000, 1000, 3);
  // Of the diagonal only y = 0 to 199 is on the screen, and clipping must not shift it off x = y.
  // The pen still goes to the unclipped end.
  EXPECT_EQ(s.Lit().size(), 200u);
  for (int i = 0; i < 200; ++i) ASSERT_EQ(s.At(i, i), 3);
  EXPECT_EQ(s.adapter.penX, 1000);

  GfxScreen far(2);
  // The ends are 4000000000 apart, more than a 32-bit int holds; the steep line below uses the
  // full int range on both axes.
  far.gfx.Line(-2000000000, 100, 2000000000, 100, 1);
  EXPECT_EQ(far.Lit().size(), 640u);
  GfxScreen steep(2);
  steep.gfx.Line(-2147483647 - 1, -2147483647 - 1, 2147483647, 2147483647, 1);
  EXPECT_EQ(steep.Lit().size(), 200u);
  EXPECT_EQ(steep.At(199, 199), 1);
}

TEST(GfxLines, BoxesInAnyCornerOrder) {
  GfxScreen outline(7);
  outline.gfx.Line(30, 20, 10, 5, 4, LineKind::kOutlineBox);
  // The box spans 21 columns and 16 rows: two rows of 21 and two sides of 14 between them make 70
  // pixels, with no corner counted twice.
  EXPECT_EQ(outline.Lit().size(), static_cast<std::size_t>(2 * 21 + 2 * 14));
  EXPECT_EQ(outline.At(10, 5), 4);
  EXPECT_EQ(outline.At(30, 20), 4);
  EXPECT_EQ(outline.At(20, 12), 0);
  // The pen ends at the second corner as written, not at the lower right one.
  EXPECT_EQ(outline.adapter.penX, 10);
  EXPECT_EQ(outline.adapter.penY, 5);

  GfxScreen filled(7);
  filled.gfx.Line(30, 20, 10, 5, 4, LineKind::kFilledBox);
  EXPECT_EQ(filled.Lit().size(), static_cast<std::size_t>(21 * 16));
  EXPECT_EQ(filled.At(20, 12), 4);
  EXPECT_EQ(filled.At(31, 12), 0);
}

TEST(GfxLines, BoxesAreClippedToTheScreen) {
  GfxScreen s(9);
  s.gfx.Line(-50, -50, 1000, 1000, 2, LineKind::kFilledBox);
  EXPECT_EQ(s.Lit().size(), static_cast<std::size_t>(640 * 350));
  GfxScreen outline(9);
  outline.gfx.Line(-5, 10, 700, 20, 2, LineKind::kOutlineBox);
  // Both sides lie off the screen and only rows 10 and 20 remain. Sides pulled in to the screen's
  // edge would add 9 pixels each.
  EXPECT_EQ(outline.Lit().size(), static_cast<std::size_t>(2 * 640));
}

}  // namespace
}  // namespace vellamor
