// The colour chooser's panels as the tests expect them, painted rectangle by
// rectangle from the layout tables into an attribute grid of the mode's size, and a
// comparison that shows where a screen differs from one.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <sstream>
#include <vector>

#include "platform/adapter_state.h"

namespace vellamor::support {

// Paints the expected look of the colour chooser for each layout and compares it with the real
// screen. A panel function starts an empty grid of the mode's size and paints boxes in a fixed
// order, where later ones cover earlier ones, so the order of the calls is part of the result.
// Choices such as the drawing colour or the active column come in as arguments or a small view
// struct. The finished grid goes to the comparison, which checks the sizes first and then every
// pixel.
struct Rect {
  // Both corners belong to the rectangle, so x1 equal to x2 is a line one pixel wide.
  int x1, y1, x2, y2;
};

// An attribute grid painted with boxes and lines, masked to the mode's bits as the
// adapter masks them.
class Sketch {
 public:
  // The highest attribute serves as the bit mask, which works because it is 1, 3, 15 or 255 in the
  // layouts here, all bits set.
  Sketch(int width, int height, int maxAttribute)
      : width_(width),
        height_(height),
        mask_(maxAttribute),
        pixels_(static_cast<std::size_t>(width * height), 0) {}

  // Takes the corners in either order.
  void Fill(const Rect& r, int colour) {
    for (int y = std::min(r.y1, r.y2); y <= std::max(r.y1, r.y2); ++y) {
      for (int x = std::min(r.x1, r.x2); x <= std::max(r.x1, r.x2); ++x) Set(x, y, colour);
    }
  }
  void Outline(const Rect& r, int colour) {
    Fill({r.x1, r.y1, r.x2, r.y1}, colour);
    Fill({r.x1, r.y2, r.x2, r.y2}, colour);
    Fill({r.x1, r.y1, r.x1, r.y2}, colour);
    Fill({r.x2, r.y1, r.x2, r.y2}, colour);
  }
  void Set(int x, int y, int colour) {
    // Pixels outside the grid are dropped without an error, so a box may reach over the edge.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<std::size_t>(y * width_ + x)] = static_cast<std::uint8_t>(colour & mask_);
  }
  // Unlike Set this does no bounds check; callers stay within Width and Height.
  int At(int x, int y) const { return pixels_[static_cast<std::size_t>(y * width_ + x)]; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  const std::vector<std::uint8_t>& Pixels() const { return pixels_; }

 private:
  int width_;
  int height_;
  int mask_;
  std::vector<std::uint8_t> pixels_;
};

// Compares the screen with the sketch; on a difference reports how many pixels differ
// and the grids (actual / expected) around the first one.
inline ::testing::AssertionResult ScreenMatches(const AdapterState& adapter,
                                                const Sketch& expected) {
  // Must come first: the loops index the adapter's pixels by the sketch's size.
  if (adapter.geometry.width != expected.Width() || adapter.geometry.height != expected.Height()) {
    return ::testing::AssertionFailure() << "screen size differs";
  }
  int differing = 0;
  int firstX = -1, firstY = -1;
  for (int y = 0; y < expected.Height(); ++y) {
    for (int x = 0; x < expected.Width(); ++x) {
      const int actual = adapter.pixels[static_cast<std::size_t>(y * expected.Width() + x)];
      if (actual == expected.At(x, y)) continue;
      // The old count is tested, so only the first difference in reading order is remembered.
      if (differing++ == 0) {
        firstX = x;
        firstY = y;
      }
    }
  }
  if (differing == 0) return ::testing::AssertionSuccess();
  std::ostringstream out;
  out << differing << " pixels differ, the first at (" << firstX << ", " << firstY
      << "); actual/expected around it:\n";
  // Up to 3 rows and 4 columns on each side are shown, cut off at the screen's edges.
  for (int y = std::max(0, firstY - 3); y <= std::min(expected.Height() - 1, firstY + 3); ++y) {
    for (int x = std::max(0, firstX - 4); x <= std::min(expected.Width() - 1, firstX + 4); ++x) {
      // Adding 0 turns the byte into an int, so the stream prints a number and not a character.
      out << adapter.pixels[static_cast<std::size_t>(y * expected.Width() + x)] + 0 << "/"
          << expected.At(x, y) << (x == firstX && y == firstY ? "* " : "  ");
    }
    out << "\n";
  }
  return ::testing::AssertionFailure() << out.str();
}

// --- The layouts, step by step as their tables draw them -----------------------------

inline Rect Layout1Bar(int i) {
  // Bars are 26 rows high with 4 rows between them: bar 0 covers rows 45 to 70, bar 1 rows 75 to
  // 100.
  return {50, 45 + 30 * i, 100, 70 + 30 * i};
}

inline Sketch Layout1Panel(int drawColour) {
  Sketch s(320, 200, 3);
  s.Outline({0, 0, 319, 199}, 3);
  s.Fill({1, 1, 318, 198}, 2);
  s.Outline({45, 40, 105, 165}, 3);
  s.Fill({46, 41, 104, 164}, 0);
  s.Outline({145, 85, 255, 115}, 3);
  s.Fill({146, 86, 254, 114}, 0);
  s.Fill({150, 90, 250, 110}, drawColour);
  for (int i = 0; i <= 3; ++i) s.Fill(Layout1Bar(i), i);
  // The chosen bar's outline is never its own colour: 3 - d differs from d for each of 0 to 3.
  s.Outline(Layout1Bar(drawColour), 3 - drawColour);
  return s;
}

inline Sketch Layout2Panel(int drawColour) {
  Sketch s(640, 200, 1);
  s.Outline({0, 0, 639, 199}, 3);  // attribute 3 shows as 1 in the 2-colour mode
  s.Fill({300, 90, 340, 110}, drawColour);
  return s;
}

// The x positions of layout 3 as its table gives them for maxX 319 and 639.
struct Layout3X {
  int frameL, frameR, panelL, panelR, attrL, attrR, palL, palR;
  int attrColL, attrColR, palColL, palColR, swatchL, swatchR;
};
inline Layout3X Layout3Positions(int maxX) {
  // Any other maxX gets the positions of the 640-pixel screen.
  if (maxX == 319) return {64, 255, 65, 254, 80, 128, 191, 239, 78, 130, 189, 241, 144, 175};
  return {128, 511, 129, 510, 160, 256, 383, 479, 158, 258, 381, 481, 288, 351};
}

struct Layout3View {
  int drawColour = 15;
  int paletteValue = 15;  // paletteValues(drawColour)
  // 0 is the attribute column; any other value marks the palette column as active.
  int activeColumn = 0;
  bool swatchShown = false;
};

inline Sketch Layout3Panel(int maxX, const Layout3View& v) {
  const Layout3X x = Layout3Positions(maxX);
  Sketch s(maxX + 1, 200, 15);
  s.Outline({0, 0, maxX, 199}, 15);
  s.Fill({1, 1, maxX - 1, 198}, 4);
  s.Outline({x.frameL, 15, x.frameR, 185}, 15);
  s.Fill({x.panelL, 16, x.panelR, 184}, 0);
  // Rows are 10 apart and 9 high, which leaves one line free between the colours.
  for (int i = 0; i <= 15; ++i) {
    s.Fill({x.attrL, 10 * i + 20, x.attrR, 10 * i + 28}, i);
    s.Fill({x.palL, 10 * i + 20, x.palR, 10 * i + 28}, i);
  }
  const int d = v.drawColour;
  const int p = v.paletteValue;
  // The attribute column is marked at the drawing colour, the palette column at that colour's
  // palette value. 15 - d always differs from d, as with 7 and 8.
  s.Outline({x.attrL, 10 * d + 20, x.attrR, 10 * d + 28}, 15 - d);
  s.Outline({x.palL, 10 * p + 20, x.palR, 10 * p + 28}, 15 - p);
  // The inactive column's frame is painted in 0, the colour of the panel below it, so it
  // disappears.
  s.Outline({x.attrColL, 18, x.attrColR, 182}, v.activeColumn == 0 ? 15 : 0);
  s.Outline({x.palColL, 18, x.palColR, 182}, v.activeColumn == 0 ? 0 : 15);
  if (v.swatchShown) s.Fill({x.swatchL, 50, x.swatchR, 150}, d);
  return s;
}

inline Rect Layout4Cell(int r, int c) {
  // Each cell is 16 x 10 pixels; row 7, column 7 spans 520 to 535 across and 157 to 166 down.
  return {20 * c + 380, 15 * r + 52, 20 * c + 395, 15 * r + 61};
}

// matrixRow < 0: the attribute column is active and no cell shows the cursor.
inline Sketch Layout4Panel(int drawColour, int matrixRow = -1, int matrixColumn = -1) {
  Sketch s(640, 350, 15);
  s.Outline({0, 0, 639, 349}, 15);
  s.Fill({1, 1, 638, 348}, 4);
  s.Outline({95, 45, 305, 292}, 15);
  s.Fill({96, 46, 304, 291}, 0);
  for (int i = 0; i <= 15; ++i) s.Fill({100, 15 * i + 50, 300, 15 * i + 63}, i);
  s.Outline({335, 45, 545, 292}, 15);
  s.Fill({336, 46, 544, 291}, 0);
  s.Fill({340, 200, 540, 280}, drawColour);
  // Draws the colours 0 to 7 twice, down the left side and along the bottom of the matrix.
  for (int i = 0; i <= 7; ++i) {
    s.Fill({340, 15 * i + 50, 370, 15 * i + 63}, i);
    s.Fill({20 * i + 379, 170, 20 * i + 396, 195}, i);
  }
  for (int r = 0; r <= 7; ++r) {
    for (int c = 0; c <= 7; ++c) s.Fill(Layout4Cell(r, c), 6);
  }
  s.Outline({100, 15 * drawColour + 50, 300, 15 * drawColour + 63}, 15 - drawColour);
  // Painted after the cells, so the cursor covers one of them. With a row given, the column must
  // be given too.
  if (matrixRow >= 0) s.Fill(Layout4Cell(matrixRow, matrixColumn), 13);
  return s;
}

struct Layout6View {
  int drawColour = 15;
  std::array<int, 3> rgb{};  // rgbValues(drawColour)
  int component = 0;
  bool inComponents = false;
};

inline Rect Layout6Cell(int attribute) {
  // Sixteen attributes to a row: 200 is row 12, column 8, so its cell starts at x 100, y 140.
  const int i = attribute / 16, j = attribute % 16;
  return {10 * j + 20, 10 * i + 20, 10 * j + 28, 10 * i + 28};
}

inline Sketch Layout6Panel(const Layout6View& v) {
  Sketch s(320, 200, 255);
  s.Outline({0, 0, 319, 199}, 15);
  s.Fill({1, 1, 318, 198}, 4);
  s.Outline({15, 15, 183, 183}, 15);
  s.Fill({16, 16, 182, 182}, 0);
  // While the components are active this frame has the panel's own colour 0 and cannot be seen.
  s.Outline({16, 16, 182, 182}, v.inComponents ? 0 : 13);
  s.Outline({200, 100, 305, 183}, 15);
  s.Fill({201, 101, 304, 182}, 0);
  s.Outline({225, 25, 280, 75}, 15);
  s.Fill({226, 26, 279, 74}, 0);
  for (int i = 0; i <= 15; ++i) {
    for (int j = 0; j <= 15; ++j) s.Fill(Layout6Cell(16 * i + j), 16 * i + j);
  }
  // Scale lines run right across at first, long ones every 16 rows with shorter ones between. The
  // box filled after them leaves only their ends standing at both sides.
  for (int y : {116, 132, 148, 164, 180}) s.Fill({205, y, 300, y}, 15);
  for (int y : {124, 140, 156, 172}) s.Fill({207, y, 297, y}, 15);
  s.Fill({210, 116, 294, 180}, 0);
  // Has to follow the clearing of the box, which would otherwise wipe out most of the frame.
  s.Outline({30 * v.component + 211, 115, 30 * v.component + 233, 181}, 15);
  // The refresh.
  s.Outline(Layout6Cell(v.drawColour), 15);
  s.Fill({230, 30, 275, 70}, v.drawColour);
  const int barColour[3] = {4, 2, 1};
  for (int k = 0; k < 3; ++k) {
    const int left = 30 * k + 212;
    // Bars grow upwards from row 180: a value of 63 reaches row 117, and 0 still shows one line.
    s.Fill({left, 180 - v.rgb[static_cast<std::size_t>(k)], left + 20, 180}, barColour[k]);
  }
  if (v.inComponents) s.Outline({201, 101, 304, 182}, 13);
  return s;
}

}  // namespace vellamor::support
