#include "convert/dither.h"

#include <algorithm>
#include <array>

#include "convert/colour_science.h"
#include "convert/nearest_colour.h"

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

std::vector<std::uint8_t> MapDiffused(const RgbImage& image, std::span<const std::uint32_t> palette,
                                      const NearestColour& nearest) {
  const auto width = static_cast<std::size_t>(image.width);
  const auto height = static_cast<std::size_t>(image.height);
  std::vector<LinearRgb> linearPalette;
  for (const std::uint32_t rgb : palette) linearPalette.push_back(LinearOf(rgb));
  // Errors carried to this row and the next, with one spare pixel at each end.
  std::vector<LinearRgb> current(width + 2);
  std::vector<LinearRgb> next(width + 2);
  std::vector<std::uint8_t> out(width * height);
  const auto add = [](LinearRgb& to, const LinearRgb& error, float weight) {
    to.r += error.r * weight;
    to.g += error.g * weight;
    to.b += error.b * weight;
  };
  for (std::size_t y = 0; y < height; ++y) {
    const bool leftToRight = y % 2 == 0;
    for (std::size_t step = 0; step < width; ++step) {
      const std::size_t x = leftToRight ? step : width - 1 - step;
      const std::size_t slot = x + 1;
      const LinearRgb source = LinearOf(image.pixels[y * width + x]);
      const LinearRgb wanted{std::clamp(source.r + current[slot].r, 0.0f, 1.0f),
                             std::clamp(source.g + current[slot].g, 0.0f, 1.0f),
                             std::clamp(source.b + current[slot].b, 0.0f, 1.0f)};
      const int index = nearest.Find(OklabOfLinear(wanted));
      out[y * width + x] = static_cast<std::uint8_t>(index);
      const LinearRgb& got = linearPalette[static_cast<std::size_t>(index)];
      const LinearRgb error{wanted.r - got.r, wanted.g - got.g, wanted.b - got.b};
      const std::size_t ahead = leftToRight ? slot + 1 : slot - 1;
      const std::size_t behind = leftToRight ? slot - 1 : slot + 1;
      add(current[ahead], error, 7.0f / 16);
      add(next[behind], error, 3.0f / 16);
      add(next[slot], error, 5.0f / 16);
      add(next[ahead], error, 1.0f / 16);
    }
    std::swap(current, next);
    std::fill(next.begin(), next.end(), LinearRgb{});
  }
  return out;
}

}  // namespace

std::vector<std::uint8_t> MapToPalette(const RgbImage& image,
                                       std::span<const std::uint32_t> palette,
                                       Dithering dithering) {
  const NearestColour nearest(palette);
  return dithering == Dithering::kErrorDiffusion ? MapDiffused(image, palette, nearest)
                                                 : MapNearest(image, nearest);
}

}  // namespace vellamor
