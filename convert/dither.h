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

// How far error diffusion between a few colours lets a pixel's target go beyond the
// colours the palette can mix (palette_gamut.h): not at all, or by kReachBeyondGamut in
// linear light, enough for an error the palette cannot pay back at once to turn the
// next pixels to another colour, too little to build up for ever.
enum class Reach { kWithinGamut, kBeyondGamut };
inline constexpr float kReachBeyondGamut = 0.25f;

// One index into palette (0xRRGGBB entries, at most 256) per pixel, row by row.
//
// Error diffusion is Floyd-Steinberg on serpentine rows. With a few colours (at most
// kFewColours) the steps between them are large and what counts is the colour an area
// mixes: the error is carried in linear light, each pixel's target is kept to the
// palette's gamut (within the reach), so that an error the palette can never pay back
// (red, for black and cyan) cannot swamp the picture, and the pixel takes the entry
// nearest to the eye to its target. With more colours the steps are small, and the
// error is both picked and carried in the eye space, each target kept within the
// palette's range there.
inline constexpr std::size_t kFewColours = 16;
std::vector<std::uint8_t> MapToPalette(const RgbImage& image,
                                       std::span<const std::uint32_t> palette, Dithering dithering,
                                       Reach reach = Reach::kBeyondGamut);

}  // namespace vellamor
