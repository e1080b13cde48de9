// How far a converted picture is from its source, as the eye judges it: the mean
// CIEDE2000 difference per pixel (after a one-pixel blur for dithered results, whose
// pattern the eye averages), and whether the picture kept its shapes (the correlation
// of the edges of the two).
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "convert/colour_science.h"
#include "convert/png_reading.h"

namespace vellamor::support {

// The image in linear light, each pixel the mean of the 3 x 3 pixels around it with
// radius 1 (the edges repeated), or as it is with radius 0.
inline std::vector<LinearRgb> LinearPixels(const RgbImage& image, int radius) {
  std::vector<LinearRgb> linear;
  linear.reserve(image.pixels.size());
  for (const std::uint32_t rgb : image.pixels) linear.push_back(LinearOf(rgb));
  if (radius == 0) return linear;
  std::vector<LinearRgb> out(linear.size());
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      LinearRgb sum;
      int n = 0;
      for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
          const int sx = std::clamp(x + dx, 0, image.width - 1);
          const int sy = std::clamp(y + dy, 0, image.height - 1);
          const LinearRgb& c = linear[static_cast<std::size_t>(sy) * image.width + sx];
          sum.r += c.r;
          sum.g += c.g;
          sum.b += c.b;
          ++n;
        }
      }
      const auto count = static_cast<float>(n);
      out[static_cast<std::size_t>(y) * image.width + x] = {sum.r / count, sum.g / count,
                                                            sum.b / count};
    }
  }
  return out;
}

// The mean CIEDE2000 difference per pixel of two images of one size; with blurred,
// both seen through the one-pixel blur. With step, only every step-th pixel of every
// step-th row counts (after the blur): a quicker estimate for comparing many results.
inline double MeanDe2000(const RgbImage& source, const RgbImage& result, bool blurred,
                         int step = 1) {
  const int radius = blurred ? 1 : 0;
  const std::vector<LinearRgb> a = LinearPixels(source, radius);
  const std::vector<LinearRgb> b = LinearPixels(result, radius);
  double sum = 0;
  std::size_t n = 0;
  for (int y = 0; y < source.height; y += step) {
    for (int x = 0; x < source.width; x += step) {
      const std::size_t i = static_cast<std::size_t>(y) * source.width + x;
      sum += CieDe2000(CielabOfLinear(a[i]), CielabOfLinear(b[i]));
      ++n;
    }
  }
  return n == 0 ? 0 : sum / static_cast<double>(n);
}

// The correlation (-1..1) of the edge strengths of two images of one size, as seen from
// a distance: each image in blocks of block x block pixels (the mean of their light,
// so that a dither pattern counts as the area it paints), the gradient magnitude of
// the blocks' lightness, and the correlation of the two over the blocks. A picture
// that kept its shapes scores high; one flat colour scores 0.
inline double EdgeCorrelation(const RgbImage& source, const RgbImage& result, int block = 4) {
  const auto edges = [block](const RgbImage& image) {
    const int w = std::max(1, image.width / block);
    const int h = std::max(1, image.height / block);
    std::vector<double> lightness(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (int by = 0; by < h; ++by) {
      for (int bx = 0; bx < w; ++bx) {
        LinearRgb sum;
        int n = 0;
        for (int y = by * block; y < std::min(image.height, (by + 1) * block); ++y) {
          for (int x = bx * block; x < std::min(image.width, (bx + 1) * block); ++x) {
            const LinearRgb c = LinearOf(image.At(x, y));
            sum.r += c.r;
            sum.g += c.g;
            sum.b += c.b;
            ++n;
          }
        }
        const auto count = static_cast<float>(std::max(n, 1));
        lightness[static_cast<std::size_t>(by) * w + bx] =
            OklabOfLinear({sum.r / count, sum.g / count, sum.b / count}).l;
      }
    }
    const auto at = [&](int x, int y) {
      return lightness[static_cast<std::size_t>(std::clamp(y, 0, h - 1)) * w +
                       static_cast<std::size_t>(std::clamp(x, 0, w - 1))];
    };
    std::vector<double> magnitude;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const double gx = at(x + 1, y - 1) + 2 * at(x + 1, y) + at(x + 1, y + 1) -
                          at(x - 1, y - 1) - 2 * at(x - 1, y) - at(x - 1, y + 1);
        const double gy = at(x - 1, y + 1) + 2 * at(x, y + 1) + at(x + 1, y + 1) -
                          at(x - 1, y - 1) - 2 * at(x, y - 1) - at(x + 1, y - 1);
        magnitude.push_back(std::hypot(gx, gy));
      }
    }
    return magnitude;
  };
  const std::vector<double> a = edges(source);
  const std::vector<double> b = edges(result);
  const auto n = static_cast<double>(a.size());
  double meanA = 0;
  double meanB = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    meanA += a[i] / n;
    meanB += b[i] / n;
  }
  double covariance = 0;
  double varianceA = 0;
  double varianceB = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    covariance += (a[i] - meanA) * (b[i] - meanB);
    varianceA += (a[i] - meanA) * (a[i] - meanA);
    varianceB += (b[i] - meanB) * (b[i] - meanB);
  }
  if (varianceA == 0 || varianceB == 0) return 0;
  return covariance / std::sqrt(varianceA * varianceB);
}

}  // namespace vellamor::support
