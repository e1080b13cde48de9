// Turning the adapter's attributes into the colours the monitor showed.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

#include "platform/fonts.h"
#include "platform/graphics_services.h"
#include "platform/palette_tables.h"
#include "platform/render_rgb.h"

namespace vellamor {
namespace {

class RenderRgbTest : public ::testing::Test {
 protected:
  // SetMode has to come first, since the buffer is sized from the adapter's geometry. The fill
  // 0x123456 is a colour that no test expects, so a pixel left unwritten is noticed.
  std::vector<std::uint32_t> Render() {
    std::vector<std::uint32_t> out(static_cast<std::size_t>(adapter.geometry.width) *
                                       static_cast<std::size_t>(adapter.geometry.height),
                                   0x123456);
    RenderRgb(adapter, out.data());
    return out;
  }
  // Works in the graphics modes, where pixels holds the screen; the text tests fill textMemory
  // instead.
  std::uint32_t RenderedPixel(int attribute) {
    adapter.pixels[0] = static_cast<std::uint8_t>(attribute);
    return Render()[0];
  }

  // Declared before gfx, which is constructed from it; members are built in the order of
  // declaration.
  AdapterState adapter;
  GraphicsServices gfx{adapter};
};

struct DefaultColourCase {
  int mode;
  int attribute;
  std::uint32_t rgb;
};
std::ostream& operator<<(std::ostream& out, const DefaultColourCase& c) {
  return out << "mode " << c.mode << " attribute " << c.attribute;
}

// Uses WithParamInterface because RenderRgbTest already brings in ::testing::Test; TestWithParam
// would add a second copy of that base.
class DefaultColourTest : public RenderRgbTest,
                          public ::testing::WithParamInterface<DefaultColourCase> {};

TEST_P(DefaultColourTest, ShowsTheModesDefaultColour) {
  gfx.SetMode(GetParam().mode);
  EXPECT_EQ(RenderedPixel(GetParam().attribute), GetParam().rgb)
      << "mode " << GetParam().mode << " attribute " << GetParam().attribute;
}

INSTANTIATE_TEST_SUITE_P(
    Modes, DefaultColourTest,
    ::testing::Values(DefaultColourCase{7, 6, 0xAA5500},  // brown, not dark yellow
                      DefaultColourCase{8, 6, 0xAA5500}, DefaultColourCase{9, 6, 0xAA5500},
                      DefaultColourCase{9, 8, 0x555555}, DefaultColourCase{9, 15, 0xFFFFFF},
                      DefaultColourCase{7, 9, 0x5555FF}, DefaultColourCase{1, 1, 0x55FFFF},
                      DefaultColourCase{1, 3, 0xFFFFFF}, DefaultColourCase{2, 1, 0xFFFFFF},
                      DefaultColourCase{13, 6, 0xAA5500}, DefaultColourCase{13, 31, 0xFFFFFF},
                      DefaultColourCase{13, 32, 0x0000FF}, DefaultColourCase{13, 0, 0x000000}));

TEST_F(RenderRgbTest, PaletteRegistersMeanStandardColoursInThe16ColourModes) {
  gfx.SetMode(7);
  // Here 14 is a colour number, not a set of bits as in the 640 x 350 mode.
  gfx.SetPalette(3, 14);  // yellow
  EXPECT_EQ(RenderedPixel(3), 0xFFFF55u);
}

TEST_F(RenderRgbTest, PaletteRegistersMeanEgaValuesInThe640x350Mode) {
  gfx.SetMode(9);
  // The default for attribute 6 is brown, 0xAA5500, so the result also shows that the register was
  // changed.
  gfx.SetPalette(6, 6);  // EGA 6 is red + green at 2/3: dark yellow
  EXPECT_EQ(RenderedPixel(6), 0xAAAA00u);
  gfx.SetPalette(6, 0x2D);  // rgbRGB 101101: blue 2/3 + blue 1/3, red 2/3 + red 1/3
  EXPECT_EQ(RenderedPixel(6), 0xFF00FFu);
}

TEST_F(RenderRgbTest, Mode13ReadsTheDacAndWidensSixBits) {
  gfx.SetMode(13);
  // Red is in the low byte of the palette value but in the high byte of the result. Six bits widen
  // to the full range: 63 becomes 0xFF, 21 becomes 0x55 and 1 becomes 0x04, while a bare shift by
  // two would stop at 0xFC.
  gfx.SetPalette(200, 63 + 256 * 21 + 65536 * 1);  // red 63, green 21, blue 1
  EXPECT_EQ(RenderedPixel(200), 0xFF5504u);
}

TEST_F(RenderRgbTest, EveryPixelOfTheScreenIsWritten) {
  gfx.SetMode(8);
  // Marks the last pixel, so a loop that stops early leaves the fill value or black there.
  adapter.pixels.back() = 4;
  const auto out = Render();
  EXPECT_EQ(out.front(), 0x000000u);
  EXPECT_EQ(out.back(), 0xAA0000u);
}

TEST_F(RenderRgbTest, TextScreenDrawsTheCellWithThe8x16Font) {
  gfx.SetMode(0);
  ASSERT_EQ(adapter.geometry.width, 640);
  ASSERT_EQ(adapter.geometry.height, 400);
  // Row 2, column 3: 'A' in yellow on blue (attribute 0x1E).
  const std::size_t cell = (1 * kTextColumns + 2) * 2;
  adapter.textMemory[cell] = 'A';
  // The high four bits are the background, 1, and the low four the ink, 14.
  adapter.textMemory[cell + 1] = 0x1E;
  const auto out = Render();
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 8; ++x) {
      // The top bit of a font row is the leftmost pixel of the cell.
      const bool ink = (kFont8x16['A'][y] & (0x80 >> x)) != 0;
      const std::uint32_t shown = out[static_cast<std::size_t>((16 + y) * 640 + 16 + x)];
      ASSERT_EQ(shown, ink ? 0xFFFF55u : 0x0000AAu) << "x " << x << " y " << y;
    }
  }
  // The cells around it stay light grey on black blanks.
  EXPECT_EQ(out[static_cast<std::size_t>(16 * 640 + 15)], 0x000000u);
}

TEST_F(RenderRgbTest, TextAttributesGoThroughThePaletteRegisters) {
  gfx.SetMode(0);
  adapter.textMemory[0] = 219;   // full block
  adapter.textMemory[1] = 0x86;  // blinking brown on black: shown steadily
  // Bit 7 is the blink flag, so 0x86 has ink 6 on background 0, not background 8.
  adapter.textMemory[2] = 32;
  adapter.textMemory[3] = 0x70;  // background 7
  EXPECT_EQ(Render()[0], 0xAA5500u);
  // All six EGA bits are set, giving white; pixel 8 is the first of the second cell, where a space
  // shows just the background.
  gfx.SetPalette(7, 63);
  EXPECT_EQ(Render()[8], 0xFFFFFFu);
}

}  // namespace
}  // namespace vellamor
