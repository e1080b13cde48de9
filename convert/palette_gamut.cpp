#include "convert/palette_gamut.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vellamor {
namespace {

using Point = std::array<float, 3>;

// How far a point may lie outside a face and still count as inside: rounding.
constexpr float kTolerance = 1e-6f;

// The hull is held with each component scaled by the square root of its share of
// luminance (Rec. 709), so that straight distances there weigh what the eye weighs
// most, brightness, and the nearest colour inside keeps a colour's brightness first.
constexpr Point kScale{0.4611f, 0.8457f, 0.2687f};

Point Scaled(const LinearRgb& c) {
  return {c.r * kScale[0], c.g * kScale[1], c.b * kScale[2]};
}

Point Minus(const Point& x, const Point& y) {
  return {x[0] - y[0], x[1] - y[1], x[2] - y[2]};
}

float Dot(const Point& x, const Point& y) {
  return x[0] * y[0] + x[1] * y[1] + x[2] * y[2];
}

Point Cross(const Point& x, const Point& y) {
  return {x[1] * y[2] - x[2] * y[1], x[2] * y[0] - x[0] * y[2], x[0] * y[1] - x[1] * y[0]};
}

Point Along(const Point& from, const Point& direction, float t) {
  return {from[0] + t * direction[0], from[1] + t * direction[1], from[2] + t * direction[2]};
}

float DistanceSquared(const Point& x, const Point& y) {
  const Point d = Minus(x, y);
  return Dot(d, d);
}

Point NearestOnSegment(const Point& p, const Point& a, const Point& b) {
  const Point ab = Minus(b, a);
  const float length = Dot(ab, ab);
  if (length == 0) return a;
  return Along(a, ab, std::clamp(Dot(Minus(p, a), ab) / length, 0.0f, 1.0f));
}

// The point of the triangle abc nearest p (Ericson, Real-Time Collision Detection,
// 5.1.5): by the region of the triangle's plane that p projects into.
Point NearestOnTriangle(const Point& p, const Point& a, const Point& b, const Point& c) {
  const Point ab = Minus(b, a);
  const Point ac = Minus(c, a);
  const Point ap = Minus(p, a);
  const float d1 = Dot(ab, ap);
  const float d2 = Dot(ac, ap);
  if (d1 <= 0 && d2 <= 0) return a;
  const Point bp = Minus(p, b);
  const float d3 = Dot(ab, bp);
  const float d4 = Dot(ac, bp);
  if (d3 >= 0 && d4 <= d3) return b;
  const float vc = d1 * d4 - d3 * d2;
  if (vc <= 0 && d1 >= 0 && d3 <= 0) return Along(a, ab, d1 / (d1 - d3));
  const Point cp = Minus(p, c);
  const float d5 = Dot(ab, cp);
  const float d6 = Dot(ac, cp);
  if (d6 >= 0 && d5 <= d6) return c;
  const float vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) return Along(a, ac, d2 / (d2 - d6));
  const float va = d3 * d6 - d5 * d4;
  if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) {
    return Along(b, Minus(c, b), (d4 - d3) / ((d4 - d3) + (d5 - d6)));
  }
  const float sum = va + vb + vc;
  if (sum <= 0) return NearestOnSegment(p, a, b);  // a degenerate triangle
  const float v = vb / sum;
  const float w = vc / sum;
  return {a[0] + ab[0] * v + ac[0] * w, a[1] + ab[1] * v + ac[1] * w, a[2] + ab[2] * v + ac[2] * w};
}

}  // namespace

PaletteGamut::PaletteGamut(std::span<const LinearRgb> colours) {
  for (const LinearRgb& c : colours) {
    const Point p = Scaled(c);
    if (std::find(points_.begin(), points_.end(), p) == points_.end()) points_.push_back(p);
  }
  const std::size_t n = points_.size();
  // The faces of the hull: the planes through three colours with every colour on one
  // side (the palettes are small, so every triple is tried).
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = i + 1; j < n; ++j) {
      for (std::size_t k = j + 1; k < n; ++k) {
        Point normal = Cross(Minus(points_[j], points_[i]), Minus(points_[k], points_[i]));
        const float length = std::sqrt(Dot(normal, normal));
        if (length < 1e-6f) continue;
        normal = {normal[0] / length, normal[1] / length, normal[2] / length};
        const float planeOffset = Dot(normal, points_[i]);
        bool above = false;
        bool below = false;
        for (const Point& p : points_) {
          const float side = Dot(normal, p) - planeOffset;
          above = above || side > kTolerance;
          below = below || side < -kTolerance;
        }
        if (above && below) continue;
        if (!above && !below) continue;  // every colour in one plane: a flat hull
        if (above) normal = {-normal[0], -normal[1], -normal[2]};
        const float offset = Dot(normal, points_[i]);
        const Triangle triangle{points_[i], points_[j], points_[k]};
        const auto same = std::find_if(faces_.begin(), faces_.end(), [&](const Face& face) {
          return Dot(face.normal, normal) > 1 - kTolerance &&
                 std::abs(face.offset - offset) < kTolerance;
        });
        if (same != faces_.end()) {
          same->triangles.push_back(triangle);
        } else {
          faces_.push_back({normal, offset, {triangle}});
        }
      }
    }
  }
  if (!faces_.empty()) return;
  // A flat hull: every triangle and segment of its colours (a point is a segment of one).
  for (std::size_t i = 0; i < n; ++i) {
    flat_.push_back({points_[i], points_[i], points_[i]});
    for (std::size_t j = i + 1; j < n; ++j) {
      flat_.push_back({points_[i], points_[j], points_[j]});
      for (std::size_t k = j + 1; k < n; ++k) flat_.push_back({points_[i], points_[j], points_[k]});
    }
  }
}

LinearRgb PaletteGamut::Nearest(const LinearRgb& colour) const {
  const Point p = Scaled(colour);
  float best = std::numeric_limits<float>::max();
  Point nearest = p;
  const auto consider = [&](const Triangle& corners) {
    const Point q = NearestOnTriangle(p, corners[0], corners[1], corners[2]);
    const float d = DistanceSquared(p, q);
    if (d < best) {
      best = d;
      nearest = q;
    }
  };
  if (!faces_.empty()) {
    // Outside the hull the nearest point lies on a face that the colour is above.
    for (const Face& face : faces_) {
      if (Dot(face.normal, p) - face.offset <= kTolerance) continue;
      for (const Triangle& triangle : face.triangles) consider(triangle);
    }
  } else {
    for (const auto& corners : flat_) consider(corners);
  }
  if (best == std::numeric_limits<float>::max()) return colour;
  return {nearest[0] / kScale[0], nearest[1] / kScale[1], nearest[2] / kScale[2]};
}

}  // namespace vellamor
