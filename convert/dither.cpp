#include "convert/dither.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "convert/colour_science.h"
#include "convert/nearest_colour.h"
#include "convert/palette_gamut.h"

namespace vellamor {
namespace {

std::vector<std::uint8_t> MapNearest(const RgbImage& image, const NearestColour& nearest) {
  // Pictures repeat colours: a small direct-mapped cache saves most searches.
  constexpr std::size_t kCacheSize = 1 << 14;
  std::vector<std::uint32_t> keys(kCacheSize, 0xFFFFFFFF);
  std::vector<std::uint8_t> values(kCacheSize, 0);
  std::vector<std::uint8_t> out(image.pixels.size());
  for (std::size_t i = 0; i < image.pixels.size(); ++i) {
    const std::uint32_t rgb = image.pixels[i];
    const std::size_t slot = (rgb * 2654435761u) >> 18;
    if (keys[slot] != rgb) {
      keys[slot] = rgb;
      values[slot] = static_cast<std::uint8_t>(nearest.Find(rgb));
    }
    out[i] = values[slot];
  }
  return out;
}

using Vector = std::array<float, 3>;

// Floyd-Steinberg on serpentine rows over colours held as three components: source
// gives each pixel's colour, pick(wanted) the index it takes and the colour that shows
// (in the same terms), and the difference goes to the neighbours.
template <typename Source, typename Pick>
std::vector<std::uint8_t> Diffuse(const RgbImage& image, Source source, Pick pick) {
  const auto width = static_cast<std::size_t>(image.width);
  const auto height = static_cast<std::size_t>(image.height);
  // Errors carried to this row and the next, with one spare pixel at each end.
  std::vector<Vector> current(width + 2);
  std::vector<Vector> next(width + 2);
  std::vector<std::uint8_t> out(width * height);
  const auto add = [](Vector& to, const Vector& error, float weight) {
    for (std::size_t k = 0; k < 3; ++k) to[k] += error[k] * weight;
  };
  for (std::size_t y = 0; y < height; ++y) {
    const bool leftToRight = y % 2 == 0;
    for (std::size_t step = 0; step < width; ++step) {
      const std::size_t x = leftToRight ? step : width - 1 - step;
      const std::size_t slot = x + 1;
      const Vector c = source(image.pixels[y * width + x]);
      Vector wanted{c[0] + current[slot][0], c[1] + current[slot][1], c[2] + current[slot][2]};
      Vector got{};
      out[y * width + x] = pick(wanted, got);
      const Vector error{wanted[0] - got[0], wanted[1] - got[1], wanted[2] - got[2]};
      const std::size_t ahead = leftToRight ? slot + 1 : slot - 1;
      const std::size_t behind = leftToRight ? slot - 1 : slot + 1;
      add(current[ahead], error, 7.0f / 16);
      add(next[behind], error, 3.0f / 16);
      add(next[slot], error, 5.0f / 16);
      add(next[ahead], error, 1.0f / 16);
    }
    std::swap(current, next);
    std::fill(next.begin(), next.end(), Vector{});
  }
  return out;
}

// The nearest entries of colours in linear light (each component 0..2, beyond which
// nothing changes), remembered: neighbouring pixels ask for nearly the same colours. A
// colour is told apart from another by the square roots of its components to a
// 1024th of the range, finer in the darks, where the eye is, and far below what
// changes the choice.
class PickCache {
 public:
  PickCache() : keys_(kSize, kEmpty), indices_(kSize, 0) {}

  int Find(const LinearRgb& colour, const NearestColour& nearest) {
    const LinearRgb c{std::clamp(colour.r, 0.0f, 2.0f), std::clamp(colour.g, 0.0f, 2.0f),
                      std::clamp(colour.b, 0.0f, 2.0f)};
    const auto step = [](float v) {
      return static_cast<std::uint32_t>(std::sqrt(v / 2) * 1023.0f + 0.5f);
    };
    const std::uint32_t key = step(c.r) << 20 | step(c.g) << 10 | step(c.b);
    const std::size_t slot = (key * 2654435761u) >> (32 - kBits);
    if (keys_[slot] != key) {
      keys_[slot] = key;
      indices_[slot] = static_cast<std::uint8_t>(nearest.Find(EyeLabOfLinear(c)));
    }
    return indices_[slot];
  }

 private:
  static constexpr int kBits = 14;
  static constexpr std::size_t kSize = std::size_t{1} << kBits;
  static constexpr std::uint32_t kEmpty = 0xFFFFFFFF;
  std::vector<std::uint32_t> keys_;
  std::vector<std::uint8_t> indices_;
};

// The target of a pixel that asks for a colour: the nearest colour the gamut can mix,
// moved back toward the colour asked for by at most reach.
LinearRgb Target(const LinearRgb& asked, const PaletteGamut& gamut, float reach) {
  const LinearRgb inside = gamut.Nearest(asked);
  const float dr = asked.r - inside.r;
  const float dg = asked.g - inside.g;
  const float db = asked.b - inside.b;
  const float length = std::sqrt(dr * dr + dg * dg + db * db);
  const float part = length > reach ? reach / length : 1.0f;
  return {inside.r + part * dr, inside.g + part * dg, inside.b + part * db};
}

// A few colours: the error in linear light, the target kept near the palette's gamut.
std::vector<std::uint8_t> DiffuseLinear(const RgbImage& image,
                                        std::span<const std::uint32_t> palette,
                                        const NearestColour& nearest, Reach reach) {
  std::vector<LinearRgb> linear;
  for (const std::uint32_t rgb : palette) linear.push_back(LinearOf(rgb));
  const PaletteGamut gamut(linear);
  const float beyond = reach == Reach::kBeyondGamut ? kReachBeyondGamut : 0.0f;
  return Diffuse(
      image,
      [](std::uint32_t rgb) {
        const LinearRgb c = LinearOf(rgb);
        return Vector{c.r, c.g, c.b};
      },
      [&, cache = PickCache()](Vector& wanted, Vector& got) mutable {
        const LinearRgb target = Target({wanted[0], wanted[1], wanted[2]}, gamut, beyond);
        wanted = {target.r, target.g, target.b};
        const int index = cache.Find(target, nearest);
        const LinearRgb& shown = linear[static_cast<std::size_t>(index)];
        got = {shown.r, shown.g, shown.b};
        return static_cast<std::uint8_t>(index);
      });
}

// Many colours: the error in the eye space, the target within the palette's range.
std::vector<std::uint8_t> DiffuseEyeLab(const RgbImage& image,
                                        std::span<const std::uint32_t> palette,
                                        const NearestColour& nearest) {
  Vector low{1e9f, 1e9f, 1e9f};
  Vector high{-1e9f, -1e9f, -1e9f};
  for (std::size_t i = 0; i < palette.size(); ++i) {
    const EyeLab& e = nearest.Entry(static_cast<int>(i));
    const Vector v{e.l, e.a, e.b};
    for (std::size_t k = 0; k < 3; ++k) {
      low[k] = std::min(low[k], v[k]);
      high[k] = std::max(high[k], v[k]);
    }
  }
  return Diffuse(
      image,
      [](std::uint32_t rgb) {
        const EyeLab e = EyeLabOf(rgb);
        return Vector{e.l, e.a, e.b};
      },
      [&](Vector& wanted, Vector& got) {
        for (std::size_t k = 0; k < 3; ++k) wanted[k] = std::clamp(wanted[k], low[k], high[k]);
        const int index = nearest.Find(EyeLab{wanted[0], wanted[1], wanted[2]});
        const EyeLab& shown = nearest.Entry(index);
        got = {shown.l, shown.a, shown.b};
        return static_cast<std::uint8_t>(index);
      });
}

}  // namespace

std::vector<std::uint8_t> MapToPalette(const RgbImage& image,
                                       std::span<const std::uint32_t> palette, Dithering dithering,
                                       Reach reach) {
  const NearestColour nearest(palette);
  if (dithering == Dithering::kNone) return MapNearest(image, nearest);
  return palette.size() <= kFewColours ? DiffuseLinear(image, palette, nearest, reach)
                                       : DiffuseEyeLab(image, palette, nearest);
}

}  // namespace vellamor
