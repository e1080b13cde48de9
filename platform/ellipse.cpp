// Ellipse outlines.
//
// The outline is traced in one quadrant by an integer error walk (the midpoint idea
// in its Bresenham form): from (-rx, 0) to (0, ry), each step goes along x, along y
// or both, whichever keeps the error ry²x² + rx²y² - rx²ry² nearest to zero, and
// every point is mirrored into the four quadrants, so the shape is symmetric and
// reaches exactly rx and ry from the centre. A very narrow ellipse (rx of one or
// two pixels) can step past x = 0 before y reaches ry; the rest of its tip is then
// added as a vertical run.
#include <cmath>
#include <cstdint>

#include "platform/errors.h"
#include "platform/graphics_detail.h"
#include "platform/graphics_services.h"

namespace vellamor {

namespace {

// Keeps the error terms (about rx² ry²) well within 64 bits and the walk short.
constexpr double kLargestRadius = 32767.0;

class EllipsePlotter {
 public:
  EllipsePlotter(AdapterState& adapter, long long cx, long long cy, std::uint8_t value)
      : adapter_(adapter), cx_(cx), cy_(cy), value_(value) {}

  void Outline(long long rx, long long ry) {
    const long long a2 = rx * rx;
    const long long b2 = ry * ry;
    long long x = -rx;
    long long y = 0;
    long long error = b2 * (x + 1) * (x + 1) + a2 - a2 * b2;  // of the diagonal step
    do {
      Mirror(x, y);
      const long long twice = 2 * error;
      if (twice >= (2 * x + 1) * b2) {
        ++x;
        error += (2 * x + 1) * b2;
      }
      if (twice <= (2 * y + 1) * a2) {
        ++y;
        error += (2 * y + 1) * a2;
      }
    } while (x <= 0);
    while (y < ry) {
      ++y;
      Plot(cx_, cy_ + y);
      Plot(cx_, cy_ - y);
    }
  }

 private:
  void Mirror(long long x, long long y) {
    Plot(cx_ - x, cy_ + y);
    Plot(cx_ + x, cy_ + y);
    Plot(cx_ + x, cy_ - y);
    Plot(cx_ - x, cy_ - y);
  }

  void Plot(long long x, long long y) {
    const ModeGeometry& g = adapter_.geometry;
    if (x < 0 || y < 0 || x >= g.width || y >= g.height) return;
    adapter_.pixels[static_cast<std::size_t>(y * g.width + x)] = value_;
  }

  AdapterState& adapter_;
  long long cx_;
  long long cy_;
  std::uint8_t value_;
};

}  // namespace

void GraphicsServices::Ellipse(double cx, double cy, double radius, double aspect, int attribute) {
  graphics_detail::RequireGraphics(adapter_);
  const std::uint8_t value = graphics_detail::ResolveAttribute(adapter_, attribute);
  if (std::isnan(cx) || std::isnan(cy) || std::isnan(radius) || radius < 0 ||
      radius > kLargestRadius) {
    throw BasicError(error_code::kIllegalFunctionCall);
  }
  const int centreX = RoundHalfEven(cx);
  const int centreY = RoundHalfEven(cy);
  int rx = 0;
  int ry = 0;
  if (radius != 0) {
    // A zero radius is one pixel whatever the aspect (even 0 / 0).
    if (std::isnan(aspect) || aspect < 0) throw BasicError(error_code::kIllegalFunctionCall);
    if (aspect > 1) {
      ry = RoundHalfEven(radius);
      rx = RoundHalfEven(radius / aspect);
    } else {
      rx = RoundHalfEven(radius);
      ry = RoundHalfEven(radius * aspect);
    }
  }
  adapter_.penX = centreX;
  adapter_.penY = centreY;
  adapter_.penColour = value;
  if (rx == 0 || ry == 0) {
    // Degenerate: a segment along the other axis, or the centre alone.
    const long long x1 = static_cast<long long>(centreX) - rx;
    const long long x2 = static_cast<long long>(centreX) + rx;
    const long long y1 = static_cast<long long>(centreY) - ry;
    const long long y2 = static_cast<long long>(centreY) + ry;
    const ModeGeometry& g = adapter_.geometry;
    for (long long y = y1; y <= y2; ++y) {
      for (long long x = x1; x <= x2; ++x) {
        if (x >= 0 && y >= 0 && x < g.width && y < g.height) {
          adapter_.pixels[static_cast<std::size_t>(y * g.width + x)] = value;
        }
      }
    }
  } else {
    EllipsePlotter(adapter_, centreX, centreY, value).Outline(rx, ry);
  }
  NotePixelRows(adapter_, static_cast<long long>(centreY) - ry,
                static_cast<long long>(centreY) + ry);
}

}  // namespace vellamor
