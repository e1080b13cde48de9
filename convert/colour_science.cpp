/*
 * Converts 0xRRGGBB colours to linear light and on to the spaces in which the converter compares
 * them, and back to bytes or six-bit registers. LinearOf is the usual entry, and the Oklab, CIELAB
 * and eye space functions start from its result. The eye space bends CIELAB so that a plain
 * distance in it comes near to CIEDE2000, which CieDe2000 works out in full at a greater cost.
 * Three tables filled at program start serve the lookups, so static initialisers elsewhere must
 * not call the functions that read them.
 */
#include "convert/colour_science.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "platform/render_rgb.h"

namespace vellamor {
namespace {

std::array<float, 256> MakeLinearTable() {
  std::array<float, 256> table{};
  for (std::size_t i = 0; i < table.size(); ++i) {
    const double c = static_cast<double>(i) / 255.0;
    // The sRGB curve: bytes up to 10 (10 / 255 = 0.039) take the straight part, from 11 on the
    // power.
    table[i] = static_cast<float>(c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
  }
  return table;
}

const std::array<float, 256> kLinear = MakeLinearTable();

// The register component whose expansion (as the screen shows it) is nearest.
std::array<std::uint8_t, 256> MakeSixBitTable() {
  std::array<std::uint8_t, 256> table{};
  for (int c = 0; c < 256; ++c) {
    int best = 0;
    for (int v = 1; v < 64; ++v) {
      const auto shown = [](int six) {
        // The value is tried in the red component and read back from the red byte of the result.
        return static_cast<int>(DacColourRgb({static_cast<std::uint8_t>(six), 0, 0}) >> 16);
      };
      // The strict comparison keeps the lower value when two are equally near.
      if (std::abs(shown(v) - c) < std::abs(shown(best) - c)) best = v;
    }
    table[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(best);
  }
  return table;
}

const std::array<std::uint8_t, 256> kSixBit = MakeSixBitTable();

// The eye space's lightness at L* = 100 i / (size - 1): the integral of CIEDE2000's
// 1 / S_L from 0, divided by 100.
constexpr std::size_t kLightnessSteps = 1024;
// Sums the integral by the midpoint rule in 1024 steps. The extra entry holds L* = 100, so that
// interpolation has an upper neighbour in the last step.
std::array<float, kLightnessSteps + 1> MakeLightnessTable() {
  std::array<float, kLightnessSteps + 1> table{};
  constexpr double kStep = 100.0 / kLightnessSteps;
  double sum = 0;
  for (std::size_t i = 1; i < table.size(); ++i) {
    const double l = (static_cast<double>(i) - 0.5) * kStep;  // the step's midpoint
    const double d = (l - 50) * (l - 50);
    sum += kStep / (1 + 0.015 * d / std::sqrt(20 + d));
    table[i] = static_cast<float>(sum / 100);
  }
  return table;
}

const std::array<float, kLightnessSteps + 1> kEyeLightness = MakeLightnessTable();

// CIELAB's f of a tristimulus ratio.
double LabF(double t) {
  constexpr double kDelta = 6.0 / 29.0;
  // Near black a straight line replaces the cube root, whose slope would grow without bound. A
  // ratio of 0 gives 4 / 29, which 116 f - 16 turns into a lightness of 0.
  return t > kDelta * kDelta * kDelta ? std::cbrt(t) : t / (3 * kDelta * kDelta) + 4.0 / 29.0;
}

}  // namespace

std::uint8_t ComponentOfLinear(float linear) {
  // Mixed or corrected light may lie outside 0 to 1; clamping makes the result fit a byte.
  const double c = std::clamp(static_cast<double>(linear), 0.0, 1.0);
  const double s = c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055;
  return static_cast<std::uint8_t>(std::lround(s * 255.0));
}

LinearRgb LinearOf(std::uint32_t rgb) {
  return {kLinear[(rgb >> 16) & 0xFF], kLinear[(rgb >> 8) & 0xFF], kLinear[rgb & 0xFF]};
}

Oklab OklabOfLinear(const LinearRgb& c) {
  const float l = 0.4122214708f * c.r + 0.5363325363f * c.g + 0.0514459929f * c.b;
  const float m = 0.2119034982f * c.r + 0.6806995451f * c.g + 0.1073969566f * c.b;
  const float s = 0.0883024619f * c.r + 0.2817188376f * c.g + 0.6299787005f * c.b;
  // The cube root is also defined for negative input, where a power of 1/3 would give NaN.
  const float l3 = std::cbrt(l);
  const float m3 = std::cbrt(m);
  const float s3 = std::cbrt(s);
  return {0.2104542553f * l3 + 0.7936177850f * m3 - 0.0040720468f * s3,
          1.9779984951f * l3 - 2.4285922050f * m3 + 0.4505937099f * s3,
          0.0259040371f * l3 + 0.7827717662f * m3 - 0.8086757660f * s3};
}

Oklab OklabOf(std::uint32_t rgb) {
  return OklabOfLinear(LinearOf(rgb));
}

// Computes CIELAB first, then shrinks each axis by the weight CIEDE2000 gives differences there:
// lightness through the table, chroma by a logarithm. All three results are on a scale of
// hundredths.
EyeLab EyeLabOfLinear(const LinearRgb& c) {
  // CIELAB, white D65, in single precision: the converter asks for many colours.
  const auto f = [](float t) {
    constexpr float kDelta = 6.0f / 29.0f;
    return t > kDelta * kDelta * kDelta ? std::cbrt(t) : t / (3 * kDelta * kDelta) + 4.0f / 29.0f;
  };
  const float fx = f((0.4124564f * c.r + 0.3575761f * c.g + 0.1804375f * c.b) / 0.95047f);
  const float fy = f(0.2126729f * c.r + 0.7151522f * c.g + 0.0721750f * c.b);
  const float fz = f((0.0193339f * c.r + 0.1191920f * c.g + 0.9503041f * c.b) / 1.08883f);
  // Keeps the table index below in range even when the light exceeds white.
  const float lightness = std::clamp(116 * fy - 16, 0.0f, 100.0f);
  const float a = 500 * (fx - fy);
  const float b = 200 * (fy - fz);
  // CIEDE2000's stretch of a*, by the colour's own chroma.
  const float c2 = a * a + b * b;
  // Chroma to the 7th power from its square: c2 cubed is the 6th, and the root of c2 adds the
  // last.
  const float c7 = c2 * c2 * c2 * std::sqrt(c2);
  constexpr float k25To7 = 6103515625.0f;
  // The factor runs from 1.5 for near greys down towards 1 for strong colours.
  const float stretchedA = a * (1.5f - 0.5f * std::sqrt(c7 / (c7 + k25To7)));
  const float chroma = std::sqrt(stretchedA * stretchedA + b * b);
  // log1p(0.045 C) / 0.045 is the integral of 1 / (1 + 0.045 C), the inverse of CIEDE2000's chroma
  // weight. Dividing by the chroma makes it a factor that leaves the hue angle alone; a pure grey
  // takes 0 to avoid 0 / 0.
  const float scale = chroma > 0 ? std::log1p(0.045f * chroma) / 0.045f / chroma / 100 : 0;
  const float at = lightness * kLightnessSteps / 100;
  // A lightness of 100 gives at = 1024; held to step 1023 with part = 1, it yields the last entry.
  const std::size_t i = std::min(static_cast<std::size_t>(at), kLightnessSteps - 1);
  const float part = at - static_cast<float>(i);
  return {kEyeLightness[i] + part * (kEyeLightness[i + 1] - kEyeLightness[i]), stretchedA * scale,
          b * scale};
}

EyeLab EyeLabOf(std::uint32_t rgb) {
  return EyeLabOfLinear(LinearOf(rgb));
}

Cielab CielabOfLinear(const LinearRgb& c) {
  const double x = (0.4124564 * c.r + 0.3575761 * c.g + 0.1804375 * c.b) / 0.95047;
  const double y = 0.2126729 * c.r + 0.7151522 * c.g + 0.0721750 * c.b;
  const double z = (0.0193339 * c.r + 0.1191920 * c.g + 0.9503041 * c.b) / 1.08883;
  return {116 * LabF(y) - 16, 500 * (LabF(x) - LabF(y)), 200 * (LabF(y) - LabF(z))};
}

double CieDe2000(const Cielab& x, const Cielab& y) {
  // The formulas as published, with the powers and the hue terms worked out by
  // products and angle sums: the converter compares many colours this way.
  constexpr double kDegree = std::numbers::pi / 180;
  constexpr double k25To7 = 6103515625.0;
  const auto power7 = [](double v) {
    const double v2 = v * v;
    return v2 * v2 * v2 * v;
  };
  const double cMean7 =
      power7((std::sqrt(x.a * x.a + x.b * x.b) + std::sqrt(y.a * y.a + y.b * y.b)) / 2);
  const double g = 0.5 * (1 - std::sqrt(cMean7 / (cMean7 + k25To7)));
  const double a1 = (1 + g) * x.a;
  const double a2 = (1 + g) * y.a;
  const double cp1 = std::sqrt(a1 * a1 + x.b * x.b);
  const double cp2 = std::sqrt(a2 * a2 + y.b * y.b);
  const auto hue = [&](double b, double a) {
    // A grey has no hue; 0 stands in and drops out of the sums below.
    if (a == 0 && b == 0) return 0.0;
    const double h = std::atan2(b, a) / kDegree;
    return h < 0 ? h + 360 : h;
  };
  const double h1 = hue(x.b, a1);
  const double h2 = hue(y.b, a2);
  const double dL = y.l - x.l;
  const double dC = cp2 - cp1;
  double dh = 0;
  if (cp1 * cp2 != 0) {
    // Takes the short way round the circle: from 350 to 10 degrees is -340, corrected to 20.
    dh = h2 - h1;
    if (dh > 180) dh -= 360;
    if (dh < -180) dh += 360;
  }
  const double dH = 2 * std::sqrt(cp1 * cp2) * std::sin(dh / 2 * kDegree);
  const double lMean = (x.l + y.l) / 2;
  const double cpMean = (cp1 + cp2) / 2;
  // If one colour is grey its hue is 0, so the sum is simply the other's hue.
  double hMean = h1 + h2;
  if (cp1 * cp2 != 0) {
    if (std::abs(h1 - h2) <= 180) {
      hMean = (h1 + h2) / 2;
    } else {
      // The mean must lie on the shorter arc: 10 and 200 give (210 + 360) / 2 = 285, while 350 and
      // 10 give (360 - 360) / 2 = 0.
      hMean = h1 + h2 < 360 ? (h1 + h2 + 360) / 2 : (h1 + h2 - 360) / 2;
    }
  }
  // T = 1 - 0.17 cos(h - 30) + 0.24 cos 2h + 0.32 cos(3h + 6) - 0.20 cos(4h - 63).
  const double c1 = std::cos(hMean * kDegree);
  const double s1 = std::sin(hMean * kDegree);
  // Cosines and sines of two, three and four times the mean hue follow from c1 and s1, which saves
  // further trigonometric calls on the hue.
  const double c2 = 2 * c1 * c1 - 1;
  const double s2 = 2 * s1 * c1;
  const double c3 = c1 * c2 - s1 * s2;
  const double s3 = s1 * c2 + c1 * s2;
  const double c4 = c2 * c2 - s2 * s2;
  const double s4 = 2 * s2 * c2;
  const auto shifted = [&](double c, double s, double degrees) {  // cos(angle + degrees)
    return c * std::cos(degrees * kDegree) - s * std::sin(degrees * kDegree);
  };
  const double t = 1 - 0.17 * shifted(c1, s1, -30) + 0.24 * c2 + 0.32 * shifted(c3, s3, 6) -
                   0.20 * shifted(c4, s4, -63);
  const double hFrom275 = (hMean - 275) / 25;
  // Peaks at 30 for a hue of 275, in the blues, and fades quickly: 25 degrees away it is about 11.
  const double dTheta = 30 * std::exp(-hFrom275 * hFrom275);
  const double cpMean7 = power7(cpMean);
  const double rc = 2 * std::sqrt(cpMean7 / (cpMean7 + k25To7));
  const double l50 = (lMean - 50) * (lMean - 50);
  const double sl = 1 + 0.015 * l50 / std::sqrt(20 + l50);
  const double sc = 1 + 0.045 * cpMean;
  const double sh = 1 + 0.015 * cpMean * t;
  const double rt = -std::sin(2 * dTheta * kDegree) * rc;
  const double l = dL / sl;
  const double c = dC / sc;
  const double h = dH / sh;
  // The last term couples chroma and hue. It is signed, so it can lower the result as well as
  // raise it.
  return std::sqrt(l * l + c * c + h * h + rt * c * h);
}

Rgb6 SixBitColour(std::uint32_t rgb) {
  return {kSixBit[(rgb >> 16) & 0xFF], kSixBit[(rgb >> 8) & 0xFF], kSixBit[rgb & 0xFF]};
}

}  // namespace vellamor
