// Colours as the eye compares them: sRGB to linear light and to OKLab, and the
// 8-bit <-> 6-bit steps of the adapter's colour registers.
//
// OKLab (Björn Ottosson, 2020) is a perceptual space in which the straight distance
// between two colours follows how different they look, far better than plain RGB;
// "nearest colour" everywhere in the converter means nearest in OKLab.
#pragma once

#include <array>
#include <cstdint>

#include "platform/palette_tables.h"

namespace vellamor {

struct Oklab {
  float l = 0;  // lightness 0..1
  float a = 0;  // green .. red
  float b = 0;  // blue .. yellow
};

struct LinearRgb {
  float r = 0;  // 0..1, linear light
  float g = 0;
  float b = 0;
};

// A component in linear light as an sRGB component 0..255 (rounded, clamped).
std::uint8_t ComponentOfLinear(float linear);

LinearRgb LinearOf(std::uint32_t rgb);
Oklab OklabOfLinear(const LinearRgb& colour);
Oklab OklabOf(std::uint32_t rgb);  // of 0xRRGGBB

inline float DistanceSquared(const Oklab& x, const Oklab& y) {
  const float dl = x.l - y.l;
  const float da = x.a - y.a;
  const float db = x.b - y.b;
  return dl * dl + da * da + db * db;
}

// A 0xRRGGBB colour as register components: each the 6-bit value (0..63) whose shown
// 8-bit value is nearest.
Rgb6 SixBitColour(std::uint32_t rgb);

}  // namespace vellamor
