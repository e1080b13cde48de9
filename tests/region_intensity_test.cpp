// Region intensity in the 256-colour mode: shifted entries, sharing with the pixels
// outside, clamping, a full palette, factor 0 and the smallest region.
#include <gtest/gtest.h>

#include <algorithm>

#include <functional>

#include "core/cursor.h"
#include "palette/colour_tables.h"
#include "platform/errors.h"
#include "region/region_intensity.h"
#include "tests/editor_fixture.h"
#include "tests/error_of.h"

namespace vellamor {
namespace {

using support::EditorMachine;
using support::PixelAt;

constexpr int kBackground = 200;

// Mode 13 with the cursor hidden, a palette of distinct colours whose blue is 0
// (so that no positive shift finds an exact match by accident), and a picture of
// kBackground only.
class RegionIntensity : public ::testing::Test {
 protected:
  RegionIntensity() : m(6) {
    ToggleCursor(m.editor);
    for (int c = 0; c < 256; ++c) {
      SetRgb(c, {static_cast<std::uint8_t>(c & 63), static_cast<std::uint8_t>(c >> 6), 0});
    }
    ApplyPalette(m.editor);
    Paint(0, 0, 319, 199, kBackground);
  }

  void SetRgb(int c, Rgb6 rgb) { m.state.rgbValues[static_cast<std::size_t>(c)] = rgb; }
  Rgb6 RgbOf(int c) const { return m.state.rgbValues[static_cast<std::size_t>(c)]; }
  void Paint(int x1, int y1, int x2, int y2, int colour) {
    m.gfx.Line(x1, y1, x2, y2, colour, LineKind::kFilledBox);
  }
  int Pixel(int x, int y) const { return PixelAt(m.adapter, x, y); }

  // Every pixel inside the rectangle is expected(old colour), every pixel outside is as before.
  void ExpectPicture(const std::vector<std::uint8_t>& before, int x1, int y1, int x2, int y2,
                     const std::function<int(int)>& expected) const {
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < 320; ++x) {
        const int old = before[static_cast<std::size_t>(y * 320 + x)];
        const bool inside = x >= x1 && x <= x2 && y >= y1 && y <= y2;
        ASSERT_EQ(Pixel(x, y), inside ? expected(old) : old)
            << "(" << x << ", " << y << ") old colour " << old;
      }
    }
  }

  // The new entry k is the colour in the tables and in the hardware palette.
  void ExpectEntry(int k, Rgb6 rgb) const {
    EXPECT_EQ(RgbOf(k), rgb) << "entry " << k;
    EXPECT_EQ(m.state.paletteValues[static_cast<std::size_t>(k)],
              rgb[0] + 256 * rgb[1] + 65536 * rgb[2])
        << "entry " << k;
    const auto& dac = m.adapter.dac[static_cast<std::size_t>(k)];
    EXPECT_EQ((Rgb6{dac[0], dac[1], dac[2]}), rgb) << "entry " << k;
    EXPECT_EQ(m.state.colourCounts[static_cast<std::size_t>(k)], 32000) << "entry " << k;
  }

  // Entries that this call handed out, marked with the taken count.
  int TakenEntries() const {
    return static_cast<int>(
        std::count(m.state.colourCounts.begin(), m.state.colourCounts.end(), 32000));
  }

  EditorMachine m;
};

TEST_F(RegionIntensity, ColourUsedInsideAndOutsideKeepsItsEntryOutside) {
  Paint(100, 50, 219, 149, 1);  // half of it inside the region
  const auto before = m.adapter.pixels;
  AdjustRegionIntensity(m.editor, 2, {160, 0, 319, 199});
  // Colour 1 first, then kBackground, each into the lowest entry no pixel uses: 0, then 2.
  ExpectPicture(before, 160, 0, 319, 199, [](int c) { return c == 1 ? 0 : 2; });
  ExpectEntry(0, {3, 2, 2});
  ExpectEntry(2, {10, 5, 2});
  EXPECT_EQ(RgbOf(1), (Rgb6{1, 0, 0}));
  EXPECT_EQ(RgbOf(kBackground), (Rgb6{8, 3, 0}));
  // Two colours were found in the region, so two entries were taken; colour 0 was not.
  EXPECT_EQ(TakenEntries(), 2);
}

TEST_F(RegionIntensity, ExactMatchIsReusedWithoutANewEntry) {
  Paint(100, 50, 219, 149, 1);
  SetRgb(77, {3, 2, 2});
  const auto before = m.adapter.pixels;
  const auto paletteBefore = m.state.paletteValues;
  AdjustRegionIntensity(m.editor, 2, {100, 50, 219, 149});
  ExpectPicture(before, 100, 50, 219, 149, [](int) { return 77; });
  EXPECT_EQ(m.state.paletteValues, paletteBefore);
  EXPECT_EQ(m.state.colourCounts[0], 0);
}

TEST_F(RegionIntensity, TwoAlikeColoursShareTheEntryMadeForTheFirst) {
  // The search for colour 5 sees the entry just made for colour 1.
  SetRgb(5, {1, 0, 0});
  Paint(10, 10, 19, 19, 1);
  Paint(20, 10, 29, 19, 5);
  const auto before = m.adapter.pixels;
  AdjustRegionIntensity(m.editor, 2, {10, 10, 29, 19});
  ExpectPicture(before, 10, 10, 29, 19, [](int) { return 0; });
  ExpectEntry(0, {3, 2, 2});
}

struct ClampCase {
  const char* name;
  Rgb6 colour;
  int factor;
  Rgb6 clamped;
};

void PrintTo(const ClampCase& c, std::ostream* out) {
  *out << c.name;
}

class ClampedEntry : public RegionIntensity, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(ClampedEntry, ComponentPastTheRangeMakesAClampedEntry) {
  const ClampCase& c = GetParam();
  SetRgb(1, c.colour);
  SetRgb(3, c.colour);    // clamps alike, yet gets an entry of its own
  SetRgb(77, c.clamped);  // holds the clamped colour, but no shifted sum equals it
  Paint(10, 10, 19, 19, 1);
  Paint(20, 10, 29, 19, 3);
  const auto before = m.adapter.pixels;
  AdjustRegionIntensity(m.editor, c.factor, {10, 10, 29, 19});
  ExpectPicture(before, 10, 10, 29, 19, [](int old) { return old == 1 ? 0 : 2; });
  ExpectEntry(0, c.clamped);
  ExpectEntry(2, c.clamped);
  EXPECT_EQ(RgbOf(77), c.clamped);
}

INSTANTIATE_TEST_SUITE_P(Mode13, ClampedEntry,
                         ::testing::Values(ClampCase{"Brighter", {62, 10, 0}, 3, {63, 13, 3}},
                                           ClampCase{"Darker", {3, 40, 40}, -5, {0, 35, 35}},
                                           ClampCase{"HugeFactor", {1, 2, 3}, 1000, {63, 63, 63}},
                                           ClampCase{
                                               "HugeNegativeFactor", {1, 2, 3}, -32768, {0, 0, 0}}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(RegionIntensity, FullPaletteChangesOnlyWhereAnExactMatchExists) {
  // Greys: entry c is (v, v, v) with v = c mod 64, and every colour is on every row.
  for (int c = 0; c < 256; ++c) {
    const auto v = static_cast<std::uint8_t>(c % 64);
    SetRgb(c, {v, v, v});
  }
  ApplyPalette(m.editor);
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) m.gfx.SetPixel(x, y, (x + 3 * y) & 255);
  }
  const auto before = m.adapter.pixels;
  const auto rgbBefore = m.state.rgbValues;
  const auto paletteBefore = m.state.paletteValues;
  AdjustRegionIntensity(m.editor, 2, {40, 30, 139, 129});
  // v + 2 is entry v + 2; v = 62 and 63 have no match and no free entry.
  ExpectPicture(before, 40, 30, 139, 129, [](int c) { return c % 64 <= 61 ? c % 64 + 2 : c; });
  EXPECT_EQ(m.state.rgbValues, rgbBefore);
  EXPECT_EQ(m.state.paletteValues, paletteBefore);
  for (int c = 0; c < 256; ++c) EXPECT_NE(m.state.colourCounts[static_cast<std::size_t>(c)], 32000);
}

TEST_F(RegionIntensity, FactorZeroKeepsTheLookButMayRenumber) {
  SetRgb(9, {5, 0, 0});  // a twin of colour 5
  ApplyPalette(m.editor);
  Paint(10, 10, 29, 29, 5);
  Paint(30, 10, 49, 29, 3);
  const auto before = m.adapter.pixels;
  const auto shown = [&](int x, int y) {
    return m.adapter.dac[static_cast<std::size_t>(Pixel(x, y))];
  };
  std::vector<std::array<std::uint8_t, 3>> lookBefore;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) lookBefore.push_back(shown(x, y));
  }
  AdjustRegionIntensity(m.editor, 0, {0, 0, 59, 39});
  // 3 has no twin: a copy in free entry 0; 5 goes to its twin 9; kBackground to a copy in 1.
  ExpectPicture(before, 0, 0, 59, 39, [](int c) { return c == 3 ? 0 : c == 5 ? 9 : 1; });
  ExpectEntry(0, {3, 0, 0});
  ExpectEntry(1, {8, 3, 0});
  std::size_t i = 0;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) ASSERT_EQ(shown(x, y), lookBefore[i++]) << x << ", " << y;
  }
}

TEST_F(RegionIntensity, ComponentsOutOfRangeShiftByTheWholeFactor) {
  // A damaged palette file can leave components above 63; a factor past -64 still
  // subtracts in full, so (100, 100, 100) - 70 finds the exact (30, 30, 30).
  SetRgb(1, {100, 100, 100});
  SetRgb(77, {30, 30, 30});
  Paint(10, 10, 19, 19, 1);
  const auto before = m.adapter.pixels;
  AdjustRegionIntensity(m.editor, -70, {10, 10, 19, 19});
  ExpectPicture(before, 10, 10, 19, 19, [](int) { return 77; });
  EXPECT_EQ(m.state.colourCounts[0], 0);
}

TEST_F(RegionIntensity, OnePixelRegion) {
  const auto before = m.adapter.pixels;
  AdjustRegionIntensity(m.editor, 4, {150, 100, 150, 100});
  ExpectPicture(before, 150, 100, 150, 100, [](int) { return 0; });
  ExpectEntry(0, {12, 7, 4});
  EXPECT_EQ(TakenEntries(), 1);  // one colour found in the region
}

TEST_F(RegionIntensity, RectangleOffTheScreenIsRefused) {
  const auto before = m.adapter.pixels;
  const auto rgbBefore = m.state.rgbValues;
  for (const std::array<int, 4>& r :
       {std::array<int, 4>{-1, 0, 10, 10}, {0, -1, 10, 10}, {300, 0, 320, 10}, {0, 190, 10, 200}}) {
    EXPECT_EQ(ErrorOf([&] {
                AdjustRegionIntensity(m.editor, 2, {r[0], r[1], r[2], r[3]});
              }),
              error_code::kIllegalFunctionCall)
        << r[0] << ", " << r[1] << ", " << r[2] << ", " << r[3];
  }
  EXPECT_EQ(m.adapter.pixels, before);
  EXPECT_EQ(m.state.rgbValues, rgbBefore);
}

TEST(RegionIntensityModes, OtherModesAreRefused) {
  EditorMachine m(3);
  const auto before = m.adapter.pixels;
  EXPECT_EQ(ErrorOf([&] {
              AdjustRegionIntensity(m.editor, 2, {0, 0, 10, 10});
            }),
            error_code::kIllegalFunctionCall)
      << "outside mode 13";
  EXPECT_EQ(m.adapter.pixels, before);
}

}  // namespace
}  // namespace vellamor
