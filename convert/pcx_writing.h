// Writing an indexed picture as a PCX file: version 5, run-length encoded, one plane of
// 8 bits a pixel and the 256-colour palette at the end, whatever the mode's colours.
//
// Every field is little-endian:
//
//   0  uint8   manufacturer 0x0A         66  uint16  bytes per line (width, made even)
//   1  uint8   version 5                 68  uint16  palette info 1 (colour)
//   2  uint8   encoding 1 (RLE)          70  uint16  screen width
//   3  uint8   bits per pixel 8          72  uint16  screen height
//   4  4 x uint16  xmin 0, ymin 0, xmax, ymax   74  54 bytes 0
//  12  uint16  horizontal dpi 72
//  14  uint16  vertical dpi 72
//  16  48 bytes  colours 0..15, r g b
//  64  uint8   reserved 0
//  65  uint8   planes 1
// 128  the rows, top first, each encoded by itself: a byte 0xC0 | n (n 1..63) repeats
//      the next byte n times, any other byte is itself (a byte of 0xC0 or more always
//      goes as a run)
// end - 769  0x0C, then 256 x r g b
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace vellamor {

// width x height indices, row by row; palette 0xRRGGBB (at most 256, the rest black).
std::vector<std::uint8_t> EncodePcx(int width, int height, std::span<const std::uint8_t> indices,
                                    std::span<const std::uint32_t> palette);

}  // namespace vellamor
