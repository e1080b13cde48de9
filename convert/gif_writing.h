// Writing an indexed picture as a GIF through giflib: one image of the whole screen,
// no transparency, the global colour table the smallest power of two (2 to 256
// entries) that holds the palette, the entries past it black.
//
//   0  "GIF87a" (giflib writes 89a only for extension blocks, and there are none)
//   6  logical screen: uint16 width, uint16 height, flags (global table of 2^(n+1)),
//      background 0, aspect 0; then the table, 2^(n+1) x r g b
//      image descriptor ',' at 0,0 of width x height, not interlaced; LZW data
//      trailer ';'
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace vellamor {

// width x height indices, row by row, each below palette.size(); palette 0xRRGGBB (1 to
// 256 entries). ConvertError if giflib fails.
std::vector<std::uint8_t> EncodeGif(int width, int height, std::span<const std::uint8_t> indices,
                                    std::span<const std::uint32_t> palette);

}  // namespace vellamor
