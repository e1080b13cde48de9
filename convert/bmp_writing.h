// Writing an indexed picture as a Windows BMP: 8 bits a pixel, uncompressed, a
// 256-entry colour table.
//
// Every field is little-endian:
//
//   0  "BM"              14  uint32  header size 40     34  uint32  image size
//   2  uint32 file size  18  int32   width              38  int32   x pixels/metre 2835
//   6  uint32 0          22  int32   height (>0: rows   42  int32   y pixels/metre 2835
//  10  uint32 pixels at          from the bottom)       46  uint32  colours used 256
//      1078              26  uint16  planes 1           50  uint32  important 0
//                        28  uint16  bits 8
//                        30  uint32  compression 0
//  54  256 x b g r 0
// 1078 the rows, bottom first, each padded with zeros to a multiple of 4 bytes
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace vellamor {

// width x height indices, row by row; palette 0xRRGGBB (at most 256, the rest black).
std::vector<std::uint8_t> EncodeBmp(int width, int height, std::span<const std::uint8_t> indices,
                                    std::span<const std::uint32_t> palette);

}  // namespace vellamor
