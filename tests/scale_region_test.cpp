// Region scaling: the cell table, the erase, the prompts and the scaled boxes.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "region/scale_region.h"
#include "tests/editor_fixture.h"
#include "tests/error_of.h"

namespace vellamor {
namespace {

using support::EditorMachine;
using support::PixelAt;
using support::TextRow;

using Picture = std::vector<std::uint8_t>;

constexpr int kMode13 = 6;  // ModeTable digits
constexpr int kMode9 = 5;

// The picture of a machine, with the colours the rectangle had before the scaling.
class Scene {
 public:
  Scene(EditorMachine& m, int x1, int y1, int x2, int y2)
      : m_(m), x1_(x1), y1_(y1), x2_(x2), y2_(y2), before_(m.adapter.pixels), want_(before_) {}

  // cells[i][j]: the colour of (x1 + i, y1 + j) when the scene was set.
  int Cell(int i, int j) const { return before_[Index(x1_ + i, y1_ + j)]; }
  // What the rectangle looks like once erased.
  void Erase() {
    for (int y = y1_; y <= y2_; ++y) {
      for (int x = x1_; x <= x2_; ++x) Want(x, y, 0);
    }
  }
  // A pixel of the expected picture; off the screen it is clipped.
  void Want(int x, int y, int colour) {
    if (x < 0 || y < 0 || x > m_.state.MaxX() || y > m_.state.MaxY()) return;
    want_[Index(x, y)] = static_cast<std::uint8_t>(colour);
  }
  // Empty when the screen is as expected, else where it first differs.
  std::string Difference() const {
    const int width = m_.adapter.geometry.width;
    for (std::size_t i = 0; i < want_.size(); ++i) {
      if (m_.adapter.pixels[i] != want_[i]) {
        std::ostringstream out;
        out << "(" << i % width << ", " << i / width << "): got " << int{m_.adapter.pixels[i]}
            << ", want " << int{want_[i]};
        return out.str();
      }
    }
    return "";
  }

 private:
  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(y) * m_.adapter.geometry.width + x;
  }
  EditorMachine& m_;
  int x1_, y1_, x2_, y2_;
  Picture before_;
  Picture want_;
};

void FillRandom(EditorMachine& m, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> colour(0, m.state.MaxColour());
  for (int y = 0; y <= m.state.MaxY(); ++y) {
    for (int x = 0; x <= m.state.MaxX(); ++x) m.gfx.SetPixel(x, y, colour(random));
  }
}

std::string Factors(const std::string& fx, const std::string& fy) {
  return fx + "{Enter}" + fy + "{Enter}";
}

class ScaleByTwo : public ::testing::TestWithParam<int> {};

// Each cell is a 3 x 3 box whose right column and bottom row the next boxes cover,
// except in the last column and row: (2W + 1) x (2H + 1) pixels from (x1, y1).
TEST_P(ScaleByTwo, GivesAnImageOfTwiceThePixelsPlusOne) {
  EditorMachine m(GetParam(), Factors("2", "2"));
  FillRandom(m, 21);
  const int x1 = 30, y1 = 20, w = 11, h = 8;
  Scene scene(m, x1, y1, x1 + w, y1 + h);
  scene.Erase();
  for (int y = 0; y <= 2 * h + 2; ++y) {
    for (int x = 0; x <= 2 * w + 2; ++x) {
      scene.Want(x1 + x, y1 + y, scene.Cell(std::min(x / 2, w), std::min(y / 2, h)));
    }
  }
  ScaleArea(m.editor, {x1, y1, x1 + w, y1 + h});
  EXPECT_EQ(scene.Difference(), "");
  EXPECT_EQ(m.backend.KeysLeft(), 0u);
}

INSTANTIATE_TEST_SUITE_P(EveryMode, ScaleByTwo, ::testing::Range(1, 7));

// Both answers are taken before the region is erased, so a factor that cannot be
// converted leaves the picture as it was.
TEST(ScaleArea, AsksForBothFactorsOnTheTopRowsBeforeTheErase) {
  EditorMachine m(kMode13, "1.5{Enter}2");
  FillRandom(m, 4);
  const std::vector<std::uint8_t> before = m.adapter.pixels;
  EXPECT_THROW(ScaleArea(m.editor, {100, 100, 120, 110}), ProgramEnd);
  EXPECT_EQ(TextRow(m.adapter, 1), "X Dialation Factor:1.5");
  EXPECT_EQ(TextRow(m.adapter, 2), "Y Dialation Factor:2");
  for (int y = 100; y <= 110; ++y) {
    for (int x = 100; x <= 120; ++x) {
      ASSERT_EQ(PixelAt(m.adapter, x, y), before[static_cast<std::size_t>(y) * 320 + x]);
    }
  }
}

// Column i is a box from x1 - i one pixel further left, the later box winning: the
// image runs from x1 leftwards to x1 - w - 1, and upwards likewise.
TEST(ScaleArea, MinusOneMirrorsLeftwardsAndUpwards) {
  EditorMachine m(kMode13, Factors("-1", "-1"));
  FillRandom(m, 8);
  const int x1 = 100, y1 = 100, w = 10, h = 6;
  Scene scene(m, x1, y1, x1 + w, y1 + h);
  scene.Erase();
  for (int y = 0; y <= h + 1; ++y) {
    for (int x = 0; x <= w + 1; ++x) {
      scene.Want(x1 - x, y1 - y, scene.Cell(std::min(x, w), std::min(y, h)));
    }
  }
  ScaleArea(m.editor, {x1, y1, x1 + w, y1 + h});
  EXPECT_EQ(scene.Difference(), "");
}

TEST(ScaleArea, MinusOneAcrossOnlyMirrorsTheColumns) {
  EditorMachine m(kMode9, Factors("-1", "1"));
  FillRandom(m, 9);
  const int x1 = 400, y1 = 300, w = 20, h = 49;  // the rows reach the bottom edge
  Scene scene(m, x1, y1, x1 + w, y1 + h);
  scene.Erase();
  for (int y = 0; y <= h + 1; ++y) {
    for (int x = 0; x <= w + 1; ++x) {
      scene.Want(x1 - x, y1 + y, scene.Cell(std::min(x, w), std::min(y, h)));
    }
  }
  ScaleArea(m.editor, {x1, y1, x1 + w, y1 + h});
  EXPECT_EQ(scene.Difference(), "");
}

TEST(ScaleArea, ZeroAndZeroLeaveOnePixelOfTheLastCell) {
  EditorMachine m(kMode13, Factors("0", "0"));
  FillRandom(m, 12);
  const int x1 = 50, y1 = 60, w = 9, h = 4;
  Scene scene(m, x1, y1, x1 + w, y1 + h);
  scene.Erase();
  scene.Want(x1, y1, scene.Cell(w, h));
  ScaleArea(m.editor, {x1, y1, x1 + w, y1 + h});
  EXPECT_EQ(scene.Difference(), "");
}

// At 0.5 the positions x1 + i / 2 round half to even, and each box reaches to
// px + 0.5 rounded likewise: from an even start the cells 1, 2, 3 of a 4 x 4
// rectangle land on three pixels; from an odd start only cells 0 and 3 show.
struct HalfCase {
  int start;
  std::vector<int> cellAt;  // the cell shown at offsets 0..3, -1 for black
};

void PrintTo(const HalfCase& c, std::ostream* out) {
  *out << "start " << c.start;
}

class ScaleByHalf : public ::testing::TestWithParam<HalfCase> {};

TEST_P(ScaleByHalf, LeavesTheRestOfTheRectangleBlack) {
  const HalfCase& c = GetParam();
  EditorMachine m(kMode13, Factors("0.5", ".5"));
  FillRandom(m, 13);
  Scene scene(m, c.start, c.start, c.start + 3, c.start + 3);
  scene.Erase();
  for (int b = 0; b < 4; ++b) {
    for (int a = 0; a < 4; ++a) {
      const int i = c.cellAt[static_cast<std::size_t>(a)];
      const int j = c.cellAt[static_cast<std::size_t>(b)];
      scene.Want(c.start + a, c.start + b, i < 0 || j < 0 ? 0 : scene.Cell(i, j));
    }
  }
  ScaleArea(m.editor, {c.start, c.start, c.start + 3, c.start + 3});
  EXPECT_EQ(scene.Difference(), "");
}

INSTANTIATE_TEST_SUITE_P(Starts, ScaleByHalf,
                         ::testing::Values(HalfCase{100, {1, 2, 3, -1}},
                                           HalfCase{101, {0, 3, -1, -1}}));

TEST(ScaleArea, OnePixelBecomesOneBox) {
  EditorMachine m(kMode13, Factors("3", "2"));
  FillRandom(m, 14);
  Scene scene(m, 70, 80, 70, 80);
  for (int y = 80; y <= 82; ++y) {
    for (int x = 70; x <= 73; ++x) scene.Want(x, y, scene.Cell(0, 0));
  }
  ScaleArea(m.editor, {70, 80, 70, 80});
  EXPECT_EQ(scene.Difference(), "");
}

// The cell table is made for the region's real size: all 224,000 pixels of the
// 640 x 350 screen scale, the boxes beyond the edges clipped.
TEST(ScaleArea, TheWholeScreenOf640By350Scales) {
  EditorMachine m(kMode9, Factors("2", "2"));
  FillRandom(m, 15);
  Scene scene(m, 0, 0, 639, 349);
  for (int y = 0; y < 350; ++y) {
    for (int x = 0; x < 640; ++x) scene.Want(x, y, scene.Cell(x / 2, y / 2));
  }
  ScaleArea(m.editor, {0, 0, 639, 349});
  EXPECT_EQ(scene.Difference(), "");
}

TEST(ScaleArea, TheWholeScreenAtOneAndOneStaysAsItWas) {
  EditorMachine m(kMode9, Factors("1", "1"));
  FillRandom(m, 16);
  Scene scene(m, 0, 0, 639, 349);
  ScaleArea(m.editor, {0, 0, 639, 349});
  EXPECT_EQ(scene.Difference(), "");
}

// A factor beyond the single-precision range counts as the largest single: the first
// cell's box reaches the screen edge, every other box lies far off the screen.
TEST(ScaleArea, FactorsBeyondTheSingleRangeSaturate) {
  EditorMachine m(kMode13, Factors("1e39", "1e39"));
  FillRandom(m, 17);
  Scene scene(m, 10, 10, 19, 19);
  for (int y = 10; y < 200; ++y) {
    for (int x = 10; x < 320; ++x) scene.Want(x, y, scene.Cell(0, 0));
  }
  ScaleArea(m.editor, {10, 10, 19, 19});
  EXPECT_EQ(scene.Difference(), "");

  EditorMachine n(kMode13, Factors("-1e39", "-1d40"));
  FillRandom(n, 17);
  Scene mirrored(n, 10, 10, 19, 19);
  mirrored.Erase();
  for (int y = 0; y <= 10; ++y) {
    for (int x = 0; x <= 10; ++x) mirrored.Want(x, y, mirrored.Cell(0, 0));
  }
  ScaleArea(n.editor, {10, 10, 19, 19});
  EXPECT_EQ(mirrored.Difference(), "");
}

TEST(ScaleArea, RefusesARectangleOffTheScreen) {
  EditorMachine m(kMode13, Factors("1", "1"));
  EXPECT_EQ(ErrorOf([&] { ScaleArea(m.editor, {300, 0, 320, 5}); }), 5);
  EXPECT_EQ(m.backend.KeysTaken(), 0u);
}

TEST(ScaleRegion, CancelledSelectionChangesNothing) {
  EditorMachine m(kMode13, "{Esc}");
  FillRandom(m, 18);
  Scene scene(m, 0, 0, 0, 0);
  try {
    ScaleRegion(m.editor);
  } catch (const ProgramEnd&) {
  }
  EXPECT_EQ(scene.Difference(), "");
  EXPECT_EQ(TextRow(m.adapter, 1), "");
}

// A line from (160, 100) to (190, 100), then "S" on the one-row rectangle
// (150, 100)-(190, 100) at factors 1 and 2: every pixel a 2 x 3 box, the line now
// three rows high and one pixel longer.
TEST(ScaleRegion, TheScaleKeyScalesTheMarkedRegion) {
  RunResult r =
      support::RunKeys("6L{Right*3}{Enter}S{Space}{Left*4}{Space}{Enter}1{Enter}2{Enter}");
  const int colour = r.state.drawColour;
  ASSERT_NE(colour, 0);
  for (int y = 101; y <= 102; ++y) {
    for (int x = 150; x <= 192; ++x) {
      EXPECT_EQ(PixelAt(r.adapter, x, y), x >= 160 && x <= 191 ? colour : 0) << x << ", " << y;
    }
  }
  EXPECT_EQ(PixelAt(r.adapter, 191, 100), colour);
  EXPECT_EQ(PixelAt(r.adapter, 159, 100), 0);
}

}  // namespace
}  // namespace vellamor
