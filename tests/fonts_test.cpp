// The embedded VGA fonts and the code page 437 table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <span>
#include <vector>

#include "platform/fonts.h"

namespace vellamor {
namespace {

struct FontView {
  int height;
  std::vector<std::span<const std::uint8_t>> glyphs;
};

std::vector<FontView> AllFonts() {
  std::vector<FontView> fonts(3);
  fonts[0].height = 8;
  fonts[1].height = 14;
  fonts[2].height = 16;
  for (int code = 0; code < 256; ++code) {
    fonts[0].glyphs.emplace_back(kFont8x8[code], 8);
    fonts[1].glyphs.emplace_back(kFont8x14[code], 14);
    fonts[2].glyphs.emplace_back(kFont8x16[code], 16);
  }
  return fonts;
}

bool Blank(std::span<const std::uint8_t> glyph) {
  return std::all_of(glyph.begin(), glyph.end(), [](std::uint8_t row) { return row == 0; });
}

TEST(EmbeddedFonts, EveryVisibleCharacterHasAGlyphInEverySize) {
  // The console fonts lack some code page 437 characters in some sizes; those are
  // borrowed from another size, so only the three blanks are blank.
  for (const FontView& font : AllFonts()) {
    for (int code = 0; code < 256; ++code) {
      const bool shouldBeBlank = code == 0 || code == 32 || code == 255;
      EXPECT_EQ(Blank(font.glyphs[static_cast<std::size_t>(code)]), shouldBeBlank)
          << "code " << code << " in the 8 x " << font.height << " font";
    }
  }
}

TEST(EmbeddedFonts, BlockElementsFillTheirPartOfTheCell) {
  for (const FontView& font : AllFonts()) {
    const int half = font.height / 2;
    for (int r = 0; r < font.height; ++r) {
      const auto row = static_cast<std::size_t>(r);
      EXPECT_EQ(font.glyphs[219][row], 0xFF) << font.height;                     // full block
      EXPECT_EQ(font.glyphs[220][row], r >= half ? 0xFF : 0x00) << font.height;  // lower half
      EXPECT_EQ(font.glyphs[221][row], 0xF0) << font.height;                     // left half
      EXPECT_EQ(font.glyphs[222][row], 0x0F) << font.height;                     // right half
      EXPECT_EQ(font.glyphs[223][row], r < half ? 0xFF : 0x00) << font.height;   // upper half
    }
  }
}

TEST(EmbeddedFonts, LettersAreDistinctAndSitInTheCell) {
  for (const FontView& font : AllFonts()) {
    const auto a = font.glyphs['A'];
    EXPECT_FALSE(std::equal(a.begin(), a.end(), font.glyphs['B'].begin())) << font.height;
    EXPECT_FALSE(std::equal(a.begin(), a.end(), font.glyphs['a'].begin())) << font.height;
    // The bottom row of a capital letter is left free for the next text row.
    EXPECT_EQ(a[a.size() - 1], 0) << font.height;
  }
}

TEST(EmbeddedFonts, SolidTrianglesPointTheirWay) {
  // Code 16 points right: its widest row reaches further right than its first row.
  for (const FontView& font : AllFonts()) {
    const auto right = font.glyphs[16];
    const auto up = font.glyphs[30];
    const auto first = std::find_if(up.begin(), up.end(), [](std::uint8_t r) { return r != 0; });
    const auto last = std::find_if(up.rbegin(), up.rend(), [](std::uint8_t r) { return r != 0; });
    ASSERT_NE(first, up.end());
    EXPECT_EQ(*first, 0x10) << font.height;  // apex: one pixel
    EXPECT_EQ(*last, 0xFE) << font.height;   // base: seven pixels
    EXPECT_TRUE(std::any_of(right.begin(), right.end(), [](std::uint8_t r) { return r == 0xFE; }))
        << font.height;
    EXPECT_EQ(right[0] & 0x01, 0) << font.height;
  }
}

struct CodeCase {
  std::uint8_t code;
  char32_t unicode;
};
std::ostream& operator<<(std::ostream& out, const CodeCase& c) {
  return out << "code " << int{c.code};
}

class Cp437Test : public ::testing::TestWithParam<CodeCase> {};

TEST_P(Cp437Test, MapsToTheCharacterThePcShows) {
  EXPECT_EQ(Cp437ToUnicode(GetParam().code), GetParam().unicode);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Cp437Test,
    ::testing::Values(CodeCase{0x00, 0x0000}, CodeCase{0x01, 0x263A}, CodeCase{0x10, 0x25BA},
                      CodeCase{0x41, U'A'}, CodeCase{0x7E, U'~'}, CodeCase{0x7F, 0x2302},
                      CodeCase{0x80, 0x00C7}, CodeCase{0x9E, 0x20A7}, CodeCase{0xB0, 0x2591},
                      CodeCase{0xC9, 0x2554}, CodeCase{0xDB, 0x2588}, CodeCase{0xE1, 0x00DF},
                      CodeCase{0xE6, 0x00B5}, CodeCase{0xFE, 0x25A0}, CodeCase{0xFF, 0x00A0}));

}  // namespace
}  // namespace vellamor
