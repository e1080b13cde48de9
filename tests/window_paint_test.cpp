// The window painted on the processor: the picture area exactly as without the strip,
// the strip below it with its text in the 8 x 16 font through code page 437 and its
// swatches as filled squares, the key overlay over all; nothing painted outside the
// window, at any size.
#include "platform/window_paint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/fonts.h"
#include "platform/sharp_scale.h"

namespace vellamor {
namespace {

constexpr std::uint32_t kGuard = 0xDEADBEu;
constexpr int kGuardPixels = 7;  // right of each row, and rows above and below

// A window's pixels inside a guard band that painting must leave alone.
struct Window {
  explicit Window(PixelSize windowSize)
      : size(windowSize),
        stride(windowSize.width + kGuardPixels),
        pixels(static_cast<std::size_t>(stride) *
                   static_cast<std::size_t>(windowSize.height + 2 * kGuardPixels),
               kGuard) {}

  Canvas canvas() {
    return {pixels.data() + static_cast<std::ptrdiff_t>(kGuardPixels) * stride, size, stride};
  }
  std::uint32_t at(int x, int y) const {
    return pixels[static_cast<std::size_t>(y + kGuardPixels) * static_cast<std::size_t>(stride) +
                  static_cast<std::size_t>(x)];
  }
  bool GuardIntact() const {
    for (int y = -kGuardPixels; y < size.height + kGuardPixels; ++y) {
      const bool inside = y >= 0 && y < size.height;
      for (int x = inside ? size.width : 0; x < stride; ++x) {
        if (at(x, y) != kGuard) return false;
      }
    }
    return true;
  }

  PixelSize size;
  int stride;
  std::vector<std::uint32_t> pixels;
};

std::vector<std::uint32_t> RandomFrame(PixelSize size, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<std::uint32_t> frame(static_cast<std::size_t>(size.width * size.height));
  for (std::uint32_t& pixel : frame) pixel = random() & 0xFFFFFFu;
  return frame;
}

StatusView TextStatus(std::string text) {
  StatusView status;
  status.parts.push_back({std::move(text), std::nullopt});
  return status;
}

// Whether the cell at x, y of the window shows glyph byte of the font at scale: its set
// pixels in ink, its blank ones in paper.
bool ShowsGlyph(const Window& window, int x, int y, std::uint8_t byte, int scale, std::uint32_t ink,
                std::uint32_t paper) {
  for (int row = 0; row < kGlyphHeight * scale; ++row) {
    for (int column = 0; column < kGlyphWidth * scale; ++column) {
      const bool set = (kFont8x16[byte][row / scale] & (0x80u >> (column / scale))) != 0;
      if (window.at(x + column, y + row) != (set ? ink : paper)) return false;
    }
  }
  return true;
}

struct PictureCase {
  PixelSize frame;
  PixelSize pictureArea;
};

class PictureAreaTest : public ::testing::TestWithParam<PictureCase> {};

// The strip takes rows below the picture area, never its pixels or its scaling.
TEST_P(PictureAreaTest, IsPaintedAsWithoutTheStrip) {
  const PictureCase& c = GetParam();
  const std::vector<std::uint32_t> frame = RandomFrame(c.frame, 7);
  std::vector<std::uint32_t> alone(
      static_cast<std::size_t>(c.pictureArea.width * c.pictureArea.height));
  DrawLetterboxed(frame, c.frame, alone.data(), c.pictureArea, c.pictureArea.width);

  Window window(GrownByStrip(c.pictureArea));
  WindowDecor decor;
  decor.status = TextStatus("x 160 y 100");
  PaintWindow(frame, c.frame, decor, window.canvas());
  ASSERT_TRUE(window.GuardIntact());
  for (int y = 0; y < c.pictureArea.height; ++y) {
    for (int x = 0; x < c.pictureArea.width; ++x) {
      ASSERT_EQ(window.at(x, y), alone[static_cast<std::size_t>(y * c.pictureArea.width + x)])
          << x << ", " << y;
    }
  }
  bool stripPainted = true;
  for (int y = c.pictureArea.height; y < window.size.height; ++y) {
    for (int x = 0; x < window.size.width; ++x) {
      const std::uint32_t pixel = window.at(x, y);
      stripPainted = stripPainted && (pixel == kStripBackground || pixel == kStripText);
    }
  }
  EXPECT_TRUE(stripPainted);
}

INSTANTIATE_TEST_SUITE_P(Sizes, PictureAreaTest,
                         ::testing::Values(PictureCase{{320, 200}, {1092, 819}},
                                           PictureCase{{640, 350}, {960, 720}},
                                           PictureCase{{640, 200}, {1200, 700}},
                                           PictureCase{{640, 480}, {640, 480}},
                                           PictureCase{{320, 200}, {320, 240}}));

TEST(Strip, TextIsTheFontThroughCodePage437WithQuestionMarksForTheRest) {
  // 840 rows high: text at twice the font's size.
  Window window({1100, 840});
  WindowDecor decor;
  decor.status = TextStatus("A\u00e9\u20ac\u2591");  // A, e acute, the euro (none), a shade
  PaintWindow({}, {}, decor, window.canvas());
  const WindowLayout layout = LayOutWindow(window.size, true);
  ASSERT_EQ(layout.textScale, 2);
  const int cell = kGlyphWidth * 2;
  const int top = layout.strip.y + (layout.strip.height - kGlyphHeight * 2) / 2;
  const int left = cell / 2;
  const std::uint8_t shown[] = {'A', 0x82, '?', 0xB0};
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(ShowsGlyph(window, left + i * cell, top, shown[i], 2, kStripText, kStripBackground))
        << "character " << i;
  }
  EXPECT_TRUE(ShowsGlyph(window, left + 4 * cell, top, ' ', 2, kStripText, kStripBackground));
}

TEST(Strip, ASwatchIsAFilledSquareOfItsColour) {
  for (const int scale : {1, 2, 3}) {
    Window window({800, 420 * scale});
    WindowDecor decor;
    decor.status.parts = {{"colour", std::nullopt}, {"", 0x55AA33u}, {"next", std::nullopt}};
    PaintWindow({}, {}, decor, window.canvas());
    const PixelRect strip = LayOutWindow(window.size, true).strip;
    int left = window.size.width, right = -1, top = window.size.height, bottom = -1, count = 0;
    for (int y = 0; y < window.size.height; ++y) {
      for (int x = 0; x < window.size.width; ++x) {
        if (window.at(x, y) != 0x55AA33u) continue;
        ++count;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
    const int side = right - left + 1;
    EXPECT_EQ(side, bottom - top + 1) << "scale " << scale;
    EXPECT_EQ(count, side * side) << "scale " << scale;  // filled, no hole or glyph in it
    EXPECT_GE(side, 8 * scale);
    EXPECT_GE(top, strip.y);
    EXPECT_LE(bottom, strip.y + strip.height - 1);
    EXPECT_GT(left, 6 * kGlyphWidth * scale);  // after "colour"
    // The outline sets it off from a swatch of the strip's own colour.
    EXPECT_NE(window.at(left - 1, top), kStripBackground);
    EXPECT_NE(window.at(right + 1, bottom + 1), kStripBackground);
  }
}

TEST(Strip, OnlyTheStripIsPaintedWhenOnlyItIsAsked) {
  Window window({640, 500});
  WindowDecor decor;
  decor.status = TextStatus("hello");
  PaintWindow({}, {}, decor, window.canvas(), {.picture = false, .strip = true});
  const WindowLayout layout = LayOutWindow(window.size, true);
  EXPECT_EQ(window.at(10, 10), kGuard);
  EXPECT_EQ(window.at(10, layout.pictureArea.height - 1), kGuard);
  EXPECT_EQ(window.at(1, layout.strip.y), kStripBackground);
}

TEST(Overlay, DarkensTheWindowAndShowsTheProgramsKeysThenTheWindowsOwn) {
  const std::vector<std::uint32_t> frame(320 * 200, 0xFFFFFFu);
  Window window({1092, 859});
  WindowDecor decor;
  decor.overlayShown = true;
  decor.status = TextStatus("main");
  decor.status.overlay = {"D  a dot", "L  a line"};
  PaintWindow(frame, {320, 200}, decor, window.canvas(), {.picture = false, .strip = false});
  ASSERT_TRUE(window.GuardIntact());
  // The picture, painted whatever parts said, at a quarter of its brightness.
  EXPECT_EQ(window.at(150, 10), 0x3F3F3Fu);
  // The panel's lines, a key in yellow on each but the blank one between the program's
  // two and the window's four: six bands of rows with yellow in them.
  int bands = 0;
  bool inBand = false;
  for (int y = 0; y < window.size.height; ++y) {
    bool yellow = false;
    for (int x = 0; x < window.size.width && !yellow; ++x) yellow = window.at(x, y) == 0xFFFF55u;
    if (yellow && !inBand) ++bands;
    inBand = yellow;
  }
  EXPECT_EQ(bands, 6);
}

// Long text, many overlay lines and tiny windows: everything cut at the window's edge.
TEST(PaintWindow, NeverPaintsOutsideTheWindow) {
  WindowDecor decor;
  decor.status.parts = {{std::string(300, 'W'), std::nullopt},
                        {"", 0xFF0000u},
                        {std::string(50, 'x'), std::nullopt},
                        {"", 0x00FF00u}};
  for (int i = 0; i < 120; ++i) decor.status.overlay.push_back(std::string(i % 90, 'k') + "  key");
  const std::vector<std::uint32_t> frame = RandomFrame({320, 200}, 3);
  for (const bool overlay : {false, true}) {
    for (const PixelSize size :
         {PixelSize{1, 1}, PixelSize{7, 21}, PixelSize{20, 20}, PixelSize{100, 30},
          PixelSize{320, 240}, PixelSize{333, 900}, PixelSize{2000, 300}}) {
      decor.overlayShown = overlay;
      Window window(size);
      PaintWindow(frame, {320, 200}, decor, window.canvas());
      ASSERT_TRUE(window.GuardIntact())
          << size.width << " x " << size.height << (overlay ? " with the overlay" : "");
    }
  }
}

}  // namespace
}  // namespace vellamor
