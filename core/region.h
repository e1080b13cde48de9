// A rectangle of the picture, both corners included.
#pragma once

namespace vellamor {

struct Region {
  int x1 = 0;  // x1 <= x2 and y1 <= y2 for a selected region
  int y1 = 0;
  int x2 = 0;
  int y2 = 0;

  int Width() const { return x2 - x1 + 1; }
  int Height() const { return y2 - y1 + 1; }
  bool operator==(const Region&) const = default;
};

}  // namespace vellamor
