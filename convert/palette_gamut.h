// The colours a palette can mix: the convex hull of its colours in linear light, where
// a dithered area shows the mean of its pixels' light. Error diffusion asks each pixel
// for a colour inside it, so that an error the palette can never pay back (red, for
// black and cyan) is dropped instead of carried on until it swamps the picture.
#pragma once

#include <array>
#include <span>
#include <vector>

#include "convert/colour_science.h"

namespace vellamor {

class PaletteGamut {
 public:
  explicit PaletteGamut(std::span<const LinearRgb> colours);

  // The colour itself when the palette can mix it, else the nearest colour that it
  // can (by distance in linear light with each component weighted by its share of
  // brightness, so that the colour keeps its brightness first).
  LinearRgb Nearest(const LinearRgb& colour) const;

 private:
  using Point = std::array<float, 3>;
  using Triangle = std::array<Point, 3>;
  // A face of the hull: its plane and the triangles of palette colours that cover it.
  struct Face {
    Point normal;  // outward
    float offset = 0;
    std::vector<Triangle> triangles;
  };
  std::vector<Point> points_;
  std::vector<Face> faces_;  // empty for a flat hull (a point, a segment, a polygon)
  // A flat hull's triangles, their corners repeated for a segment or a point.
  std::vector<Triangle> flat_;
};

}  // namespace vellamor
