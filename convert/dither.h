// Turning an image's colours into palette indices: each pixel the nearest entry to the
// eye, or with error diffusion, which spreads what each pixel misses onto its
// neighbours so that areas keep their mean colour.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "convert/png_reading.h"

namespace vellamor {

enum class Dithering { kNone, kErrorDiffusion };

// One index into palette (0xRRGGBB entries, at most 256) per pixel, row by row.
// Error diffusion is Floyd-Steinberg on serpentine rows, in linear light, each
// pixel's target clamped to the colours a screen can show.
std::vector<std::uint8_t> MapToPalette(const RgbImage& image,
                                       std::span<const std::uint32_t> palette, Dithering dithering);

}  // namespace vellamor
