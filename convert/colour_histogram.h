// The colours of an image with their pixel counts, the input of every palette choice.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "convert/colour_science.h"
#include "convert/png_reading.h"

namespace vellamor {

struct HistogramEntry {
  std::uint32_t rgb = 0;  // 0xRRGGBB (the mean of a bucket's colours)
  EyeLab lab;
  Cielab cielab;
  double count = 0;
};

// The image's colours in buckets of 5 bits per component, each as the mean of the
// colours that fell into it: few enough entries for a search over palettes, close
// enough for the choice.
std::vector<HistogramEntry> BucketedHistogram(const RgbImage& image);

// The image's distinct colours in order of first appearance, or nothing when there
// are more than limit.
std::optional<std::vector<std::uint32_t>> DistinctColours(const RgbImage& image, std::size_t limit);

// Sum over the histogram of count x the distance to the nearest of the colours: the
// error of mapping each pixel to its nearest colour, as the eye judges it (a squared
// distance would let a few far colours outweigh the rest of the picture).
double MappingCost(const std::vector<HistogramEntry>& histogram,
                   const std::vector<EyeLab>& colours);

// Sum over the histogram of count x the CIEDE2000 difference between each colour and
// the colour it is mapped to, the nearest of the colours (0xRRGGBB) in the eye space.
double MappingDifference(const std::vector<HistogramEntry>& histogram,
                         std::span<const std::uint32_t> colours);

}  // namespace vellamor
