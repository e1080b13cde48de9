// Segments and boxes, clipped to the screen.
//
// A segment steps along its major axis one pixel at a time; the minor coordinate of
// step i is the start's plus i * minor / major rounded to the nearest, halves up.
// The endpoints are first put in a fixed order so that the same pixels come out
// whichever end is given first. Only the steps whose major coordinate lies on the
// screen are walked, so a segment reaching far outside costs no more than one
// crossing the screen.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "platform/graphics_detail.h"
#include "platform/graphics_services.h"

namespace vellamor {

namespace {

__extension__ using Wide = __int128;

// Floor division for a positive divisor.
Wide FloorDivide(Wide numerator, Wide divisor) {
  Wide quotient = numerator / divisor;
  if (numerator % divisor != 0 && numerator < 0) --quotient;
  return quotient;
}

class Canvas {
 public:
  Canvas(AdapterState& adapter, std::uint8_t value)
      : pixels_(adapter.pixels.data()),
        width_(adapter.geometry.width),
        height_(adapter.geometry.height),
        value_(value) {}

  void Row(long long y, long long xLow, long long xHigh) {
    if (y < 0 || y >= height_) return;
    xLow = std::max<long long>(xLow, 0);
    xHigh = std::min<long long>(xHigh, width_ - 1);
    if (xLow > xHigh) return;
    std::memset(pixels_ + y * width_ + xLow, value_, static_cast<std::size_t>(xHigh - xLow + 1));
  }

  void Column(long long x, long long yLow, long long yHigh) {
    if (x < 0 || x >= width_) return;
    yLow = std::max<long long>(yLow, 0);
    yHigh = std::min<long long>(yHigh, height_ - 1);
    for (long long y = yLow; y <= yHigh; ++y) pixels_[y * width_ + x] = value_;
  }

  // Walks a segment whose major axis is x (swapXY false) or y (swapXY true).
  // (u1, v1) and (u2, v2) are (major, minor) coordinates with u1 < u2 and
  // |v2 - v1| <= u2 - u1.
  void Walk(long long u1, long long v1, long long u2, long long v2, bool swapXY) {
    const long long majorSize = swapXY ? height_ : width_;
    const long long minorSize = swapXY ? width_ : height_;
    const long long du = u2 - u1;
    const long long dv = v2 - v1;
    const long long first = std::max<long long>(0, -u1);
    const long long last = std::min<long long>(du, majorSize - 1 - u1);
    if (first > last) return;
    // v(i) = v1 + floor((2 i dv + du) / (2 du)), kept as quotient and remainder.
    const Wide twoDu = Wide{2} * du;
    const Wide start = Wide{2} * first * dv + du;
    const Wide quotient = FloorDivide(start, twoDu);
    long long remainder = static_cast<long long>(start - quotient * twoDu);
    long long v = v1 + static_cast<long long>(quotient);
    const long long step = 2 * dv;
    const long long wrap = 2 * du;
    for (long long i = first; i <= last; ++i) {
      if (v >= 0 && v < minorSize) {
        const long long u = u1 + i;
        if (swapXY) {
          pixels_[u * width_ + v] = value_;
        } else {
          pixels_[v * width_ + u] = value_;
        }
      }
      remainder += step;
      if (remainder >= wrap) {
        remainder -= wrap;
        ++v;
      } else if (remainder < 0) {
        remainder += wrap;
        --v;
      }
    }
  }

  void Segment(long long x1, long long y1, long long x2, long long y2) {
    if (y1 == y2) return Row(y1, std::min(x1, x2), std::max(x1, x2));
    if (x1 == x2) return Column(x1, std::min(y1, y2), std::max(y1, y2));
    const long long dx = x2 > x1 ? x2 - x1 : x1 - x2;
    const long long dy = y2 > y1 ? y2 - y1 : y1 - y2;
    if (dx >= dy) {
      if (x1 > x2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
      }
      Walk(x1, y1, x2, y2, false);
    } else {
      if (y1 > y2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
      }
      Walk(y1, x1, y2, x2, true);
    }
  }

 private:
  std::uint8_t* pixels_;
  long long width_;
  long long height_;
  std::uint8_t value_;
};

}  // namespace

void GraphicsServices::Line(int x1, int y1, int x2, int y2, int attribute, LineKind kind) {
  graphics_detail::RequireGraphics(adapter_);
  const std::uint8_t value = graphics_detail::ResolveAttribute(adapter_, attribute);
  Canvas canvas(adapter_, value);
  const long long left = std::min(x1, x2);
  const long long right = std::max(x1, x2);
  const long long top = std::min(y1, y2);
  const long long bottom = std::max(y1, y2);
  switch (kind) {
    case LineKind::kSegment:
      canvas.Segment(x1, y1, x2, y2);
      break;
    case LineKind::kOutlineBox:
      canvas.Row(top, left, right);
      canvas.Row(bottom, left, right);
      canvas.Column(left, top, bottom);
      canvas.Column(right, top, bottom);
      break;
    case LineKind::kFilledBox:
      for (long long y = std::max<long long>(top, 0);
           y <= std::min<long long>(bottom, Height() - 1); ++y) {
        canvas.Row(y, left, right);
      }
      break;
  }
  adapter_.penX = x2;
  adapter_.penY = y2;
  adapter_.penColour = value;
  NotePixelRows(adapter_, top, bottom);
}

}  // namespace vellamor
