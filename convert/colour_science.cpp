#include "convert/colour_science.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/render_rgb.h"

namespace vellamor {
namespace {

std::array<float, 256> MakeLinearTable() {
  std::array<float, 256> table{};
  for (std::size_t i = 0; i < table.size(); ++i) {
    const double c = static_cast<double>(i) / 255.0;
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
        return static_cast<int>(DacColourRgb({static_cast<std::uint8_t>(six), 0, 0}) >> 16);
      };
      if (std::abs(shown(v) - c) < std::abs(shown(best) - c)) best = v;
    }
    table[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(best);
  }
  return table;
}

const std::array<std::uint8_t, 256> kSixBit = MakeSixBitTable();

}  // namespace

std::uint8_t ComponentOfLinear(float linear) {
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

Rgb6 SixBitColour(std::uint32_t rgb) {
  return {kSixBit[(rgb >> 16) & 0xFF], kSixBit[(rgb >> 8) & 0xFF], kSixBit[rgb & 0xFF]};
}

}  // namespace vellamor
