// Writing an indexed picture as an IFF picture: the planar ILBM, or the chunky PBM that
// the DOS paint programs wrote. Every number is big-endian; every chunk is its 4-letter
// id, a uint32 length and its data, padded to an even length.
//
//   "FORM" length "ILBM" (or "PBM ")
//   "BMHD" 20: uint16 width, uint16 height, int16 x 0, int16 y 0, uint8 planes,
//              uint8 masking 0, uint8 compression 1 (ByteRun1), uint8 0,
//              uint16 transparent colour 0, uint8 xAspect, uint8 yAspect,
//              int16 page width, int16 page height
//   "CMAP" 3 x 2^planes: r g b of each colour
//   "BODY" the rows, top first, each row ByteRun1 encoded by itself:
//          ILBM: for each plane, lowest bit first, (width + 15) / 16 x 2 bytes of the
//                plane's bits, the leftmost pixel in the top bit
//          PBM:  8 planes; the row's indices, one byte each, the width made even
//   ByteRun1: a byte n of 0..127 takes the next n + 1 bytes as they are; n of -1..-127
//   repeats the next byte 1 - n times.
//
// The planes are as few as hold the palette (1, 2, 4 or 8); the aspect is that of the
// mode's pixels on a 4:3 screen.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace vellamor {

enum class IffForm { kIlbm, kPbm };

// width x height indices, row by row, each below palette.size(); palette 0xRRGGBB (at
// most 256); xAspect:yAspect the shape of a pixel.
std::vector<std::uint8_t> EncodeIff(int width, int height, std::span<const std::uint8_t> indices,
                                    std::span<const std::uint32_t> palette, int xAspect,
                                    int yAspect, IffForm form);

}  // namespace vellamor
