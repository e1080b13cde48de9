// The colour-table routines.
#include <gtest/gtest.h>

#include "palette/colour_tables.h"
#include "platform/palette_tables.h"
#include "tests/editor_fixture.h"

namespace vellamor {
namespace {

using support::EditorMachine;
using support::PixelAt;

// Exercises the routines that load the palette, count a picture's colours, remap its pixels and
// draw the palette strip. Each test makes an EditorMachine for one mode row, fills the state or
// the screen by hand, calls one routine, and reads the result from the state or from the adapter's
// registers, DAC and pixels. Starting values are chosen so that a skipped step and a wrong one
// give different results.
TEST(ApplyPalette, InMode13BuildsPaletteValuesAndLoadsTheDac) {
  EditorMachine m(6);
  const std::pair<Rgb6, std::int32_t> cases[] = {
      {{63, 0, 0}, 63}, {{0, 63, 0}, 16128}, {{0, 0, 63}, 4128768}, {{63, 63, 63}, 4144959}};
  for (std::size_t i = 0; i < 4; ++i) m.state.rgbValues[i] = cases[i].first;
  m.state.rgbValues[200] = {0, 0, 0};
  ApplyPalette(m.editor);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(m.state.paletteValues[i], cases[i].second) << i;
    EXPECT_EQ(m.adapter.dac[i][0], cases[i].first[0]) << i;
    EXPECT_EQ(m.adapter.dac[i][1], cases[i].first[1]) << i;
    EXPECT_EQ(m.adapter.dac[i][2], cases[i].first[2]) << i;
  }
  EXPECT_EQ(m.adapter.dac[200], (Rgb6{0, 0, 0}));  // black entries are loaded too
}

TEST(ApplyPalette, OutsideMode13PassesOverZeroEntries) {
  EditorMachine m(3);
  // The register gets 9 while the state holds 0, so writing the zero entry would show as 0 below.
  // Entry 6 proves that the entries after it are still loaded.
  m.gfx.SetPalette(5, 9);
  m.state.paletteValues[5] = 0;
  m.state.paletteValues[6] = 1;
  ApplyPalette(m.editor);
  EXPECT_EQ(m.adapter.paletteRegisters[5], 9u);
  EXPECT_EQ(m.adapter.paletteRegisters[6], 1u);
}

TEST(ApplyPalette, AValueTheAdapterRefusesKeepsTheAttributesColour) {
  EditorMachine m(3);
  m.state.paletteValues[2] = 99999;  // from a damaged palette file
  // A good value after the refused one shows that the loop goes on.
  m.state.paletteValues[4] = 12;
  ApplyPalette(m.editor);
  EXPECT_EQ(m.adapter.paletteRegisters[2], 2u);
  EXPECT_EQ(m.adapter.paletteRegisters[4], 12u);
}

TEST(CountColours, CountsTheStoredPictureAndInvertsTheScreen) {
  EditorMachine m(6);
  EditorState& s = m.state;
  m.gfx.Line(0, 0, 319, 199, 0, LineKind::kFilledBox);
  m.gfx.Line(0, 0, 9, 9, 7, LineKind::kFilledBox);  // 100 pixels of colour 7
  m.gfx.Capture(0, 0, 319, 199, s.screenStore);
  // The screen is repainted after the capture, so counts taken from the screen would find colour 3
  // and no 7.
  m.gfx.Line(0, 0, 319, 199, 3, LineKind::kFilledBox);  // what the screen shows meanwhile
  CountColours(m.editor);
  EXPECT_EQ(s.colourCounts[7], 100);
  EXPECT_EQ(s.colourCounts[0], 32760);  // 63,900 pixels, counting stops at 32760
  EXPECT_EQ(s.colourCounts[3], 0);
  // The stored picture has 7 here and the screen had 3, so 248 shows that the inverted image is
  // made from the store; inverting the screen would give 252.
  EXPECT_EQ(PixelAt(m.adapter, 5, 5), 255 - 7);
  EXPECT_EQ(PixelAt(m.adapter, 300, 150), 255);
}

TEST(RemapPicture, MapsEachPixelOnceWithoutChaining) {
  EditorMachine m(6);
  EditorState& s = m.state;
  for (int c = 0; c < 256; ++c)
    s.colourMap[static_cast<std::size_t>(c)] = static_cast<std::int16_t>(c);
  m.gfx.SetPixel(1, 1, 10);
  m.gfx.SetPixel(2, 1, 11);
  std::vector<std::uint8_t> before = m.adapter.pixels;
  RemapPicture(m.editor);
  EXPECT_EQ(m.adapter.pixels, before);  // the identity changes nothing
  // The two entries form a chain. A remap done colour by colour over the whole picture could take
  // the first pixel from 10 to 11 and on to 12; each pixel must be looked up once.
  s.colourMap[10] = 11;
  s.colourMap[11] = 12;
  RemapPicture(m.editor);
  EXPECT_EQ(PixelAt(m.adapter, 1, 1), 11);
  EXPECT_EQ(PixelAt(m.adapter, 2, 1), 12);
}

TEST(ShowCurrentPalette, DrawsTheFramedStrip) {
  EditorMachine m(6);
  m.gfx.Line(0, 0, 319, 199, 0, LineKind::kFilledBox);
  ShowCurrentPalette(m.editor);
  EXPECT_EQ(support::TextRow(m.adapter, 1), "Current Palette:");
  // Colour c stands in column 1 + c, so the strip fills columns 1 to 256 and the frame takes 0 and
  // 257.
  EXPECT_EQ(PixelAt(m.adapter, 1 + 100, 30), 100);
  EXPECT_EQ(PixelAt(m.adapter, 256, 20), 255);
  const int frame = m.adapter.text.foreground;
  EXPECT_EQ(PixelAt(m.adapter, 0, 30), frame);
  EXPECT_EQ(PixelAt(m.adapter, 257, 30), frame);
  EXPECT_EQ(PixelAt(m.adapter, 100, 8), frame);
  EXPECT_EQ(PixelAt(m.adapter, 100, 50), frame);
  EXPECT_EQ(PixelAt(m.adapter, 258, 30), 0);
}

}  // namespace
}  // namespace vellamor
