/*
 * Counts an image's colours and rates how well a palette would stand in for them.
 * BucketedHistogram supplies entries that already hold both colour spaces, so the two rating
 * functions can run over them for many palettes without converting them again.
 */
#include "convert/colour_histogram.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <unordered_set>

#include "convert/nearest_colour.h"

namespace vellamor {

std::vector<HistogramEntry> BucketedHistogram(const RgbImage& image) {
  struct Bucket {
    std::uint64_t count = 0;
    std::array<std::uint64_t, 3> sum{};
  };
  std::vector<Bucket> buckets(32 * 32 * 32);
  for (const std::uint32_t rgb : image.pixels) {
    const std::uint32_t r = (rgb >> 16) & 0xFF;
    const std::uint32_t g = (rgb >> 8) & 0xFF;
    const std::uint32_t b = rgb & 0xFF;
    // Five bits of each component form a 15-bit index: 0xFF0000 falls into 31 << 10 = 31744.
    Bucket& bucket = buckets[(r >> 3) << 10 | (g >> 3) << 5 | (b >> 3)];
    ++bucket.count;
    bucket.sum[0] += r;
    bucket.sum[1] += g;
    bucket.sum[2] += b;
  }
  std::vector<HistogramEntry> histogram;
  for (const Bucket& bucket : buckets) {
    if (bucket.count == 0) continue;
    const auto mean = [&](std::size_t k) {
      // Adding half the count rounds to nearest: a sum of 5 over 2 pixels gives (5 + 1) / 2 = 3.
      return static_cast<std::uint32_t>((bucket.sum[k] + bucket.count / 2) / bucket.count);
    };
    const std::uint32_t rgb = mean(0) << 16 | mean(1) << 8 | mean(2);
    histogram.push_back(
        {rgb, EyeLabOf(rgb), CielabOfLinear(LinearOf(rgb)), static_cast<double>(bucket.count)});
  }
  return histogram;
}

std::optional<std::vector<std::uint32_t>> DistinctColours(const RgbImage& image,
                                                          std::size_t limit) {
  std::vector<std::uint32_t> colours;
  std::unordered_set<std::uint32_t> seen;
  // No 0xRRGGBB value equals this, so the first pixel is not taken for a repeat.
  std::uint32_t last = 0xFFFFFFFF;
  for (const std::uint32_t rgb : image.pixels) {
    if (rgb == last) continue;
    last = rgb;
    if (!seen.insert(rgb).second) continue;
    // Tested before adding, so exactly limit colours still succeed.
    if (colours.size() == limit) return std::nullopt;
    colours.push_back(rgb);
  }
  return colours;
}

double MappingCost(const std::vector<HistogramEntry>& histogram,
                   const std::vector<EyeLab>& colours) {
  double cost = 0;
  for (const HistogramEntry& entry : histogram) {
    // Stays at this huge value if colours is empty.
    float best = std::numeric_limits<float>::max();
    for (const EyeLab& colour : colours) best = std::min(best, DistanceSquared(entry.lab, colour));
    cost += entry.count * std::sqrt(static_cast<double>(best));
  }
  return cost;
}

double MappingDifference(const std::vector<HistogramEntry>& histogram,
                         std::span<const std::uint32_t> colours) {
  const NearestColour nearest(colours);
  std::vector<Cielab> labs;
  for (const std::uint32_t rgb : colours) labs.push_back(CielabOfLinear(LinearOf(rgb)));
  double sum = 0;
  for (const HistogramEntry& entry : histogram) {
    // Find's result indexes labs, which must therefore keep the order of colours.
    sum += entry.count *
           CieDe2000(entry.cielab, labs[static_cast<std::size_t>(nearest.Find(entry.lab))]);
  }
  return sum;
}

}  // namespace vellamor
