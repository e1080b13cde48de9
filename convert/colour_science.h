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

// One sRGB component 0..255 in linear light, and back (rounded, clamped).
float LinearOfComponent(std::uint8_t component);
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

// The 6-bit register component (0..63) whose shown 8-bit value is nearest to an
// 8-bit component, and a whole 0xRRGGBB colour as register components.
int SixBitComponent(std::uint8_t component);
Rgb6 SixBitColour(std::uint32_t rgb);

}  // namespace vellamor
