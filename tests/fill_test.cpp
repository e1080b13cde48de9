// Boundary fill of the graphics services.
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/graphics_services.h"
#include "tests/error_of.h"

namespace vellamor {
namespace {

class GfxFillScreen {
 public:
  explicit GfxFillScreen(int mode) : gfx(adapter) { gfx.SetMode(mode); }
  int At(int x, int y) const {
    return adapter.pixels[static_cast<std::size_t>(y * gfx.Width() + x)];
  }
  void Put(int x, int y, int value) {
    adapter.pixels[static_cast<std::size_t>(y * gfx.Width() + x)] =
        static_cast<std::uint8_t>(value);
  }
  AdapterState adapter;
  GraphicsServices gfx;
};

// The expected result, by a breadth-first walk over 4-neighbours. As BASIC's PAINT,
// the walk does not enter a run (a longest stretch of a row without border pixels)
// that holds only the fill colour, other than the start's own run.
std::vector<std::uint8_t> ReferenceFill(std::vector<std::uint8_t> pixels, int width, int height,
                                        int x, int y, int fill, int border) {
  auto index = [width](int px, int py) { return static_cast<std::size_t>(py * width + px); };
  if (pixels[index(x, y)] == border) return pixels;
  std::vector<bool> blocked(pixels.size());
  for (int py = 0; py < height; ++py) {
    int px = 0;
    while (px < width) {
      if (pixels[index(px, py)] == border) {
        blocked[index(px, py)] = true;
        ++px;
        continue;
      }
      const int start = px;
      bool onlyFill = true;
      for (; px < width && pixels[index(px, py)] != border; ++px) {
        onlyFill = onlyFill && pixels[index(px, py)] == fill;
      }
      const bool seedRun = py == y && start <= x && x < px;
      if (onlyFill && !seedRun) {
        for (int i = start; i < px; ++i) blocked[index(i, py)] = true;
      }
    }
  }
  std::deque<std::pair<int, int>> queue{{x, y}};
  blocked[index(x, y)] = true;
  while (!queue.empty()) {
    auto [px, py] = queue.front();
    queue.pop_front();
    pixels[index(px, py)] = static_cast<std::uint8_t>(fill);
    const std::pair<int, int> next[] = {{px - 1, py}, {px + 1, py}, {px, py - 1}, {px, py + 1}};
    for (auto [nx, ny] : next) {
      if (nx < 0 || ny < 0 || nx >= width || ny >= height || blocked[index(nx, ny)]) continue;
      blocked[index(nx, ny)] = true;
      queue.push_back({nx, ny});
    }
  }
  return pixels;
}

class GfxFillModeTest : public ::testing::TestWithParam<int> {};

TEST_P(GfxFillModeTest, FillsAClosedShapeUpToItsBorder) {
  GfxFillScreen s(GetParam());
  const int top = s.adapter.geometry.maxAttribute;
  s.gfx.Line(20, 30, 120, 90, 1, LineKind::kOutlineBox);
  s.gfx.Line(50, 50, 60, 60, 1, LineKind::kFilledBox);  // an island of border inside
  s.gfx.Fill(25, 35, top, 1);
  for (int y = 0; y < s.gfx.Height(); ++y) {
    for (int x = 0; x < s.gfx.Width(); ++x) {
      const bool onBorder = (x >= 20 && x <= 120 && (y == 30 || y == 90)) ||
                            (y >= 30 && y <= 90 && (x == 20 || x == 120)) ||
                            (x >= 50 && x <= 60 && y >= 50 && y <= 60);
      const bool inside = x > 20 && x < 120 && y > 30 && y < 90;
      const int expected = onBorder ? 1 : inside ? top : 0;
      ASSERT_EQ(s.At(x, y), expected) << x << "," << y;
    }
  }
  EXPECT_EQ(s.adapter.penX, 25);
  EXPECT_EQ(s.adapter.penY, 35);
}

TEST_P(GfxFillModeTest, WholeScreenFill) {
  GfxFillScreen s(GetParam());
  s.gfx.Fill(s.gfx.Width() - 1, s.gfx.Height() - 1, 1, s.adapter.geometry.maxAttribute);
  for (std::uint8_t p : s.adapter.pixels) ASSERT_EQ(p, 1);
}

INSTANTIATE_TEST_SUITE_P(AllGraphicsModes, GfxFillModeTest, ::testing::Values(1, 2, 7, 8, 9, 13),
                         [](const auto& p) { return "Mode" + std::to_string(p.param); });

TEST(GfxFill, StartOnTheBorderOrOffTheScreenChangesNothing) {
  GfxFillScreen s(7);
  s.gfx.Line(0, 0, 50, 50, 4, LineKind::kFilledBox);
  const auto before = s.adapter.pixels;
  const auto serial = s.adapter.frameSerial;
  s.gfx.Fill(10, 10, 2, 4);
  EXPECT_EQ(s.adapter.pixels, before);
  EXPECT_EQ(s.adapter.penX, 10);
  for (auto [x, y] : {std::pair{-1, 5}, {5, -1}, {320, 5}, {5, 200}}) {
    s.gfx.Fill(x, y, 2, 4);
    EXPECT_EQ(s.adapter.pixels, before);
    EXPECT_EQ(s.adapter.penX, x);
    EXPECT_EQ(s.adapter.penY, y);
  }
  EXPECT_EQ(s.adapter.frameSerial, serial);
}

TEST(GfxFill, PassesThroughPixelsThatAlreadyHaveTheFillColour) {
  GfxFillScreen s(7);
  s.gfx.Line(10, 10, 100, 60, 1, LineKind::kOutlineBox);
  s.gfx.Line(50, 11, 50, 59, 2);                         // a wall of the fill colour
  s.gfx.Line(70, 20, 80, 30, 2, LineKind::kOutlineBox);  // a ring of it, hollow
  s.gfx.Line(30, 30, 35, 35, 9, LineKind::kFilledBox);   // another colour
  s.gfx.Fill(20, 20, 2, 1);
  for (int y = 11; y < 60; ++y) {
    for (int x = 11; x < 100; ++x) ASSERT_EQ(s.At(x, y), 2) << x << "," << y;
  }
  EXPECT_EQ(s.At(101, 20), 0);
  EXPECT_EQ(s.At(10, 20), 1);
}

TEST(GfxFill, FillColourEqualToTheBorderColour) {
  GfxFillScreen s(1);
  s.gfx.Line(10, 10, 40, 40, 3, LineKind::kOutlineBox);
  s.gfx.Fill(20, 20, 3, 3);
  EXPECT_EQ(s.At(11, 39), 3);
  EXPECT_EQ(s.At(9, 9), 0);
}

TEST(GfxFill, DoesNotLeakThroughADiagonalBorder) {
  GfxFillScreen s(13);
  s.gfx.Line(0, 0, 199, 199, 5);
  s.gfx.Fill(150, 10, 7, 5);
  EXPECT_EQ(s.At(199, 0), 7);
  EXPECT_EQ(s.At(319, 199), 7);
  EXPECT_EQ(s.At(10, 150), 0);
  EXPECT_EQ(s.At(0, 199), 0);
}

TEST(GfxFill, DeepSerpentineIsFilledCompletely) {
  // Walls on every other column, open alternately at the bottom and the top: one
  // path about 640 x 350 / 2 pixels long.
  GfxFillScreen s(9);
  for (int x = 1; x < 640; x += 2) {
    const bool openAtBottom = (x / 2) % 2 == 0;
    s.gfx.Line(x, openAtBottom ? 0 : 1, x, openAtBottom ? 348 : 349, 15);
  }
  s.gfx.Fill(0, 0, 3, 15);
  for (int y = 0; y < 350; ++y) {
    for (int x = 0; x < 640; x += 2) ASSERT_EQ(s.At(x, y), 3) << x << "," << y;
  }
  EXPECT_EQ(s.At(1, 349), 3);
  EXPECT_EQ(s.At(3, 0), 3);
  EXPECT_EQ(s.At(1, 0), 15);
}

TEST(GfxFill, MatchesTheReferenceOnRandomPictures) {
  std::mt19937 random(11);
  for (int density : {10, 30, 45, 55, 70}) {
    GfxFillScreen s(7);
    std::uniform_int_distribution<int> percent(0, 99);
    std::uniform_int_distribution<int> colour(0, 15);
    for (auto& p : s.adapter.pixels) {
      p = static_cast<std::uint8_t>(percent(random) < density ? 6 : colour(random) % 3);
    }
    const auto expected = ReferenceFill(s.adapter.pixels, 320, 200, 160, 100, 2, 6);
    s.gfx.Fill(160, 100, 2, 6);
    ASSERT_EQ(s.adapter.pixels, expected) << "density " << density;
  }
}

TEST(GfxFill, MatchesTheReferenceOnRandomStrokesOfTheFillAndBorderColours) {
  // Long runs of the fill colour, cut and joined by border strokes: the fill stops
  // at some, spreads from others, and goes round.
  std::mt19937 random(5);
  std::uniform_int_distribution<int> x(0, 639);
  std::uniform_int_distribution<int> y(0, 349);
  for (int trial = 0; trial < 20; ++trial) {
    GfxFillScreen s(9);
    for (int i = 0; i < 60; ++i) {
      const int colour = i % 3 == 0 ? 4 : 2;
      const int x1 = x(random), y1 = y(random), x2 = x(random), y2 = y(random);
      switch (i % 4) {
        case 0:
          s.gfx.Line(x1, y1, x1, y2, colour);
          break;
        case 1:
          s.gfx.Line(x1, y1, x2, y2, colour, LineKind::kOutlineBox);
          break;
        default:
          s.gfx.Line(x1, y1, x2, y1, colour);
          break;
      }
    }
    const int startX = x(random), startY = y(random);
    const auto expected = ReferenceFill(s.adapter.pixels, 640, 350, startX, startY, 2, 4);
    s.gfx.Fill(startX, startY, 2, 4);
    ASSERT_EQ(s.adapter.pixels, expected) << "trial " << trial;
  }
}

TEST(GfxFill, ARunOfTheFillColourClosesTheArea) {
  // Between two walls of the border colour, a row of the fill colour: the fill stops
  // at it, and a second fill started on it spreads to both sides.
  GfxFillScreen s(13);
  s.gfx.Line(10, 10, 60, 60, 5, LineKind::kOutlineBox);
  s.gfx.Line(11, 30, 59, 30, 7);
  s.gfx.Fill(30, 20, 7, 5);
  EXPECT_EQ(s.At(30, 29), 7);
  EXPECT_EQ(s.At(30, 31), 0);
  EXPECT_EQ(s.At(11, 59), 0);
  s.gfx.Line(11, 40, 59, 40, 7);  // a second line below, and a start on the first
  s.gfx.Fill(40, 30, 7, 5);
  EXPECT_EQ(s.At(30, 35), 7);
  EXPECT_EQ(s.At(11, 39), 7);
  EXPECT_EQ(s.At(30, 41), 0);
  EXPECT_EQ(s.At(59, 59), 0);
}

TEST(GfxFill, ThePartOfARunBeyondItsNeighbourIsFollowed) {
  // A comb: the fill enters every tooth from the bar and comes back out of each.
  GfxFillScreen s(1);
  s.gfx.Line(0, 50, 319, 50, 3);
  for (int x = 0; x < 320; x += 4) s.gfx.Line(x, 0, x, 40, 3);
  s.gfx.Fill(2, 10, 1, 3);
  for (int x = 1; x < 320; x += 4) ASSERT_EQ(s.At(x, 0), 1) << x;
  EXPECT_EQ(s.At(319, 49), 1);
  EXPECT_EQ(s.At(0, 45), 1);
  EXPECT_EQ(s.At(0, 51), 0);
}

TEST(GfxFill, AttributesOutsideAByteAreIllegal) {
  GfxFillScreen s(2);
  for (auto [fill, border] : {std::pair{256, 1}, {1, 300}, {-3, 1}}) {
    EXPECT_EQ(ErrorOf([&] { s.gfx.Fill(5, 5, fill, border); }), 5) << fill << "," << border;
  }
  for (std::uint8_t p : s.adapter.pixels) ASSERT_EQ(p, 0);
}

}  // namespace
}  // namespace vellamor
