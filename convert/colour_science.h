// Colours as the eye compares them: sRGB to linear light, to OKLab and to the
// converter's eye space, and the 8-bit <-> 6-bit steps of the adapter's colour
// registers.
//
// The eye space is CIELAB (D65) bent so that the straight distance between two
// colours follows their CIEDE2000 difference, the CIE's measure of how different two
// colours look: lightness is weighted by CIEDE2000's 1 / S_L (integrated along L*),
// a* is stretched at low chroma by its 1 + G, and chroma is compressed by its
// S_C = 1 + 0.045 C (integrated: ln(1 + 0.045 C) / 0.045), which also nearly matches
// its hue weight S_H. Coordinates are divided by 100, so lightness runs 0..1.
// "Nearest colour" everywhere in the converter means nearest in the eye space. OKLab
// (Björn Ottosson, 2020) ranks colours well in the middle of the gamut but, against
// CIEDE2000 and the eye, puts dark and saturated colours too close: it would take a
// dark blue for a near black.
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

struct EyeLab {
  float l = 0;  // lightness 0..1
  float a = 0;  // green .. red
  float b = 0;  // blue .. yellow
};

EyeLab EyeLabOfLinear(const LinearRgb& colour);
EyeLab EyeLabOf(std::uint32_t rgb);  // of 0xRRGGBB

inline float DistanceSquared(const EyeLab& x, const EyeLab& y) {
  const float dl = x.l - y.l;
  const float da = x.a - y.a;
  const float db = x.b - y.b;
  return dl * dl + da * da + db * db;
}

// CIELAB (D65) and the CIEDE2000 difference (Sharma, Wu and Dalal's formulation), the
// measure a choice is finally judged by where the eye space's straight distance is
// only close.
struct Cielab {
  double l = 0;
  double a = 0;
  double b = 0;
};

Cielab CielabOfLinear(const LinearRgb& colour);
double CieDe2000(const Cielab& x, const Cielab& y);

// A 0xRRGGBB colour as register components: each the 6-bit value (0..63) whose shown
// 8-bit value is nearest.
Rgb6 SixBitColour(std::uint32_t rgb);

}  // namespace vellamor
