// The shipped stroke fonts, as the build generated them into the staged data folder:
// their layout, and every glyph run through the drawing language.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "platform/fonts.h"
#include "platform/graphics_services.h"
#include "tests/editor_fixture.h"
#include "tests/error_of.h"

namespace vellamor {
namespace {

struct FontCase {
  const char* fileName;
  int cellHeight;  // rows of the cell at scale 4
  int advance;     // every glyph's advance at scale 4, or 0 when it varies
};

void PrintTo(const FontCase& c, std::ostream* out) {
  *out << c.fileName;
}

const FontCase kShippedFonts[] = {
    {"ROMAN.FNT", 33, 0},  {"SCRIPT.FNT", 38, 0}, {"GOTHIC.FNT", 33, 0}, {"SERIF.FNT", 33, 0},
    {"ITALIC.FNT", 33, 0}, {"FUTURA.FNT", 33, 0}, {"SMALL.FNT", 17, 0},  {"SYSTEM.FNT", 8, 8},
};

// The lines of a font file, each of which must end with CR LF.
std::vector<std::string> FontLines(const char* fileName) {
  const std::vector<std::uint8_t> bytes =
      support::ReadBytes(std::filesystem::path(VELLAMOR_STAGED_DATA) / fileName);
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
      lines.push_back(line);
      line.clear();
      ++i;
    } else {
      line += static_cast<char>(bytes[i]);
    }
  }
  EXPECT_TRUE(line.empty()) << fileName << ": text after the last CR LF";
  return lines;
}

// A graphics screen with the pen, colour, scale and angle set for one glyph.
struct GlyphScreen {
  explicit GlyphScreen(int mode) : gfx(adapter) { gfx.SetMode(mode); }
  void Start(int x, int y, int scale, int angle) {
    std::fill(adapter.pixels.begin(), adapter.pixels.end(), std::uint8_t{0});
    adapter.penX = x;
    adapter.penY = y;
    gfx.Draw("C1S" + std::to_string(scale) + "TA" + std::to_string(angle));
  }
  int At(int x, int y) const {
    return adapter.pixels[static_cast<std::size_t>(y * gfx.Width() + x)];
  }
  AdapterState adapter;
  GraphicsServices gfx;
};

class ShippedFont : public ::testing::TestWithParam<FontCase> {};

TEST_P(ShippedFont, HoldsNinetyFiveGlyphLines) {
  const std::vector<std::string> lines = FontLines(GetParam().fileName);
  ASSERT_EQ(lines.size(), 95u);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_FALSE(lines[i].empty()) << "character " << i + 32;
  }
}

// Ink inside the box from the pen to (advance, cellHeight - 1), the pen on the same
// row at the advance afterwards, and the cell as tall as the font's glyphs reach.
TEST_P(ShippedFont, EveryGlyphStaysInItsCellAtScaleFour) {
  const FontCase& font = GetParam();
  const std::vector<std::string> lines = FontLines(font.fileName);
  ASSERT_EQ(lines.size(), 95u);
  GlyphScreen s(13);
  constexpr int kX = 100;
  constexpr int kY = 60;
  int lowestRow = font.cellHeight;
  int highestRow = -1;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE("character " + std::to_string(i + 32));
    s.Start(kX, kY, 4, 0);
    s.gfx.Draw(lines[i]);
    EXPECT_EQ(s.adapter.penY, kY);
    const int advance = s.adapter.penX - kX;
    EXPECT_GT(advance, 0);
    if (font.advance != 0) {
      EXPECT_EQ(advance, font.advance);
    }
    for (int y = 0; y < s.gfx.Height(); ++y) {
      for (int x = 0; x < s.gfx.Width(); ++x) {
        if (s.At(x, y) == 0) continue;
        ASSERT_TRUE(x >= kX && x <= kX + advance && y >= kY && y < kY + font.cellHeight)
            << "ink at (" << x - kX << ", " << y - kY << "), advance " << advance;
        lowestRow = std::min(lowestRow, y - kY);
        highestRow = std::max(highestRow, y - kY);
      }
    }
  }
  EXPECT_EQ(lowestRow, 0);
  EXPECT_EQ(highestRow, font.cellHeight - 1);
}

// Every glyph parses at every scale and the usual angles and leaves the pen where a
// blank move of its advance alone would: the moves before the last cancel whatever
// the truncation. Multiples of 4 move the pen exactly scale / 4 times the advance.
TEST_P(ShippedFont, EveryGlyphDrawsAtEveryScaleAndAngle) {
  const std::vector<std::string> lines = FontLines(GetParam().fileName);
  ASSERT_EQ(lines.size(), 95u);
  GlyphScreen s(2);  // 640 x 200: the largest aspect correction of the turned moves
  const int cx = s.gfx.Width() / 2;
  const int cy = s.gfx.Height() / 2;
  std::vector<int> advances;
  for (const std::string& line : lines) {
    s.Start(cx, cy, 4, 0);
    s.gfx.Draw(line);
    advances.push_back(s.adapter.penX - cx);
  }
  for (int scale = 1; scale <= 16; ++scale) {
    for (const int angle : {0, 45, 90, 180, 270}) {
      for (std::size_t i = 0; i < lines.size(); ++i) {
        s.Start(cx, cy, scale, angle);
        s.gfx.Draw("BR" + std::to_string(advances[i]));
        const int advanceX = s.adapter.penX;
        const int advanceY = s.adapter.penY;
        s.adapter.penX = cx;
        s.adapter.penY = cy;
        ASSERT_EQ(ErrorOf([&] { s.gfx.Draw(lines[i]); }), 0)
            << "character " << i + 32 << " scale " << scale << " angle " << angle;
        ASSERT_EQ(s.adapter.penX, advanceX)
            << "character " << i + 32 << " scale " << scale << " angle " << angle;
        ASSERT_EQ(s.adapter.penY, advanceY)
            << "character " << i + 32 << " scale " << scale << " angle " << angle;
        if (angle == 0 && scale % 4 == 0) {
          ASSERT_EQ(s.adapter.penX - cx, advances[i] * scale / 4) << "character " << i + 32;
          ASSERT_EQ(s.adapter.penY, cy) << "character " << i + 32;
        }
      }
    }
  }
}

std::string FontTestName(const ::testing::TestParamInfo<FontCase>& param) {
  const std::string name = param.param.fileName;
  return name.substr(0, name.find('.'));
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedFont, ::testing::ValuesIn(kShippedFonts), FontTestName);

// At scale 4 SYSTEM.FNT gives the text screen's 8 x 8 cell pixel for pixel, "A" and
// every other printable character.
TEST(SystemFont, IsTheVgaEightByEightFontAtScaleFour) {
  const std::vector<std::string> lines = FontLines("SYSTEM.FNT");
  ASSERT_EQ(lines.size(), 95u);
  GlyphScreen s(13);
  constexpr int kX = 40;
  constexpr int kY = 30;
  for (int code = 32; code <= 126; ++code) {
    s.Start(kX, kY, 4, 0);
    s.gfx.Draw(lines[static_cast<std::size_t>(code - 32)]);
    for (int y = kY - 2; y < kY + 10; ++y) {
      for (int x = kX - 2; x < kX + 10; ++x) {
        const int row = y - kY;
        const int column = x - kX;
        const bool inCell = row >= 0 && row < 8 && column >= 0 && column < 8;
        const int expected = inCell ? (kFont8x8[code][row] >> (7 - column)) & 1 : 0;
        ASSERT_EQ(s.At(x, y), expected)
            << "character " << code << " at (" << column << ", " << row << ")";
      }
    }
  }
}

}  // namespace
}  // namespace vellamor
