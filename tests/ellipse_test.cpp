// Ellipse outlines of the graphics services.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <tuple>
#include <utility>

#include "platform/errors.h"
#include "platform/graphics_services.h"
#include "tests/error_of.h"

namespace vellamor {
namespace {

using Points = std::set<std::pair<int, int>>;

// Pairs an adapter with the graphics services that draw into it, so a test can draw through gfx
// and read the result from adapter.
class GfxEllipseScreen {
 public:
  explicit GfxEllipseScreen(int mode) : gfx(adapter) { gfx.SetMode(mode); }
  int At(int x, int y) const {
    return adapter.pixels[static_cast<std::size_t>(y * gfx.Width() + x)];
  }
  Points Lit() const {
    Points lit;
    for (int y = 0; y < gfx.Height(); ++y) {
      for (int x = 0; x < gfx.Width(); ++x) {
        if (At(x, y) != 0) lit.insert({x, y});
      }
    }
    return lit;
  }
  // Declared before gfx because members are built in declaration order and gfx is constructed from
  // it.
  AdapterState adapter;
  GraphicsServices gfx;
};

struct Box {
  int left, top, right, bottom;
};

Box BoundsOf(const Points& points) {
  // An empty set leaves these extremes, so right lies below left and the size checks fail without
  // overflow: -(1 << 30) - (1 << 30) still fits a 32-bit int.
  Box box{1 << 30, 1 << 30, -(1 << 30), -(1 << 30)};
  for (auto [x, y] : points) {
    box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x),
           std::max(box.bottom, y)};
  }
  return box;
}

// The radius is the longer semi-axis and the aspect is ry / rx: up to 1 it scales ry, above 1 it
// divides rx. Radius 45 with aspect 1.5 gives ry 45 and rx 45 / 1.5 = 30.
struct AxesCase {
  double radius, aspect;
  int rx, ry;
};

void PrintTo(const AxesCase& c, std::ostream* out) {
  *out << "radius " << c.radius << " aspect " << c.aspect;
}

class GfxEllipseAxesTest : public ::testing::TestWithParam<AxesCase> {};

TEST_P(GfxEllipseAxesTest, OutlineReachesExactlyTheSemiAxes) {
  const AxesCase& c = GetParam();
  GfxEllipseScreen s(13);
  s.gfx.Ellipse(160, 100, c.radius, c.aspect, 9);
  const Points lit = s.Lit();
  const Box box = BoundsOf(lit);
  EXPECT_EQ(box.right - box.left + 1, 2 * c.rx + 1);
  EXPECT_EQ(box.bottom - box.top + 1, 2 * c.ry + 1);
  EXPECT_EQ(box.left, 160 - c.rx);
  EXPECT_EQ(box.top, 100 - c.ry);
  EXPECT_EQ(s.adapter.penX, 160);
  EXPECT_EQ(s.adapter.penY, 100);
  for (auto [x, y] : lit) {
    ASSERT_TRUE(lit.count({320 - x, y}) && lit.count({x, 200 - y})) << x << "," << y;
  }
}

// A NaN aspect is accepted here together with radius 0; BadArgumentsAreIllegal expects error 5 for
// it with radius 10.
INSTANTIATE_TEST_SUITE_P(
    Shapes, GfxEllipseAxesTest,
    ::testing::Values(AxesCase{40, 0.25, 40, 10}, AxesCase{40, 4, 10, 40}, AxesCase{50, 1, 50, 50},
                      AxesCase{45, 1.5, 30, 45}, AxesCase{5, 0.5, 5, 2},  // 2.5 rounds to 2
                      AxesCase{7, 0.5, 7, 4},                             // 3.5 rounds to 4
                      AxesCase{99, 0.01, 99, 1}, AxesCase{99, 99, 1, 99}, AxesCase{1, 1, 1, 1},
                      AxesCase{60, 5.0 / 6.0, 60, 50}, AxesCase{10, 0, 10, 0},
                      AxesCase{10, std::numeric_limits<double>::infinity(), 0, 10},
                      AxesCase{0, std::numeric_limits<double>::quiet_NaN(), 0, 0}));

TEST(GfxEllipse, DegenerateShapesAreLinesOrAPoint) {
  GfxEllipseScreen flat(13);
  flat.gfx.Ellipse(50, 50, 10, 0, 3);
  EXPECT_EQ(flat.Lit().size(), 21u);
  GfxEllipseScreen tall(13);
  tall.gfx.Ellipse(50, 50, 10, std::numeric_limits<double>::infinity(), 3);
  EXPECT_EQ(tall.Lit().size(), 21u);
  EXPECT_EQ(tall.At(50, 60), 3);
  GfxEllipseScreen dot(13);
  dot.gfx.Ellipse(50, 50, 0, 0, 3);
  EXPECT_EQ(dot.Lit(), (Points{{50, 50}}));
}

TEST(GfxEllipse, OutlinesAreClosedAndThin) {
  for (int rx = 1; rx <= 40; rx += 3) {
    for (int ry = 1; ry <= 40; ry += 3) {
      GfxEllipseScreen s(13);
      // The larger semi-axis serves as the radius, and the aspect recovers the other: rx 4 and ry
      // 10 give radius 10, aspect 2.5 and 10 / 2.5 = 4.
      const double radius = rx < ry ? ry : rx;
      s.gfx.Ellipse(160, 100, radius, static_cast<double>(ry) / rx, 1);
      const Points lit = s.Lit();
      // Every pixel lies within one pixel of the true curve.
      for (auto [x, y] : lit) {
        bool inside = false;
        bool outside = false;
        // Samples a 9 x 9 grid from -1 to +1 pixel in quarter steps and looks for points on both
        // sides of the curve. With rx = ry = 10, pixel (170, 100) has u from 9 to 11, so f changes
        // sign; at x 172 u starts at 11 and f stays positive.
        for (int i = 0; i <= 8; ++i) {
          for (int j = 0; j <= 8; ++j) {
            const double u = (x - 160) - 1 + i / 4.0;
            const double v = (y - 100) - 1 + j / 4.0;
            const double f = u * u / (rx * rx) + v * v / (ry * ry) - 1;
            (f <= 0 ? inside : outside) = true;
          }
        }
        ASSERT_TRUE(inside && outside) << rx << "x" << ry << " at " << x << "," << y;
      }
      // A fill from the centre stays inside: the outline has no gap.
      s.gfx.Fill(160, 100, 2, 1);
      ASSERT_EQ(s.At(0, 0), 0) << rx << "x" << ry;
      // Proves that the fill really ran; the corner check alone would also pass if it had done
      // nothing.
      ASSERT_EQ(s.At(160, 100), 2) << rx << "x" << ry;
    }
  }
}

TEST(GfxEllipse, ClippedOutlineKeepsItsShape) {
  GfxEllipseScreen whole(13);
  whole.gfx.Ellipse(100, 100, 50, 0.7, 4);
  GfxEllipseScreen corner(13);
  corner.gfx.Ellipse(0, 0, 50, 0.7, 4);
  Points quadrant;
  for (auto [x, y] : whole.Lit()) {
    // Keeps the lower right quarter, both axes included, moved so that its centre is (0, 0).
    if (x >= 100 && y >= 100) quadrant.insert({x - 100, y - 100});
  }
  EXPECT_EQ(corner.Lit(), quadrant);
  corner.gfx.Ellipse(-5000, 3e9, 300, 1, 4);  // far outside: nothing more, no fault
  EXPECT_EQ(corner.Lit(), quadrant);
}

TEST(GfxEllipse, CentreIsRoundedAndBecomesThePen) {
  GfxEllipseScreen s(7);
  // Halves round to the even neighbour, 10.5 to 10 and 21.5 to 22, and radius 3 is measured from
  // the rounded centre: x 7 to 13.
  s.gfx.Ellipse(10.5, 21.5, 3, 1, 2);
  EXPECT_EQ(s.adapter.penX, 10);
  EXPECT_EQ(s.adapter.penY, 22);
  EXPECT_EQ(s.At(13, 22), 2);
  EXPECT_EQ(s.At(7, 22), 2);
}

TEST(GfxEllipse, BadArgumentsAreIllegal) {
  GfxEllipseScreen s(1);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::tuple<double, double, int> cases[] = {{10, 1, 256}, {-1, 1, 1},  {10, -1, 1},
                                                   {10, nan, 1}, {nan, 1, 1}, {1e6, 1, 1}};
  for (const auto& [radius, aspect, attribute] : cases) {
    EXPECT_EQ(ErrorOf([&] { s.gfx.Ellipse(50, 50, radius, aspect, attribute); }), 5)
        << radius << " " << aspect << " " << attribute;
  }
  // The cases share one screen, so a pixel drawn by any of them before its error would show here.
  EXPECT_TRUE(s.Lit().empty());
}

}  // namespace
}  // namespace vellamor
