// A captured rectangle of pixels in a buffer of 8-byte cells.
//
// Layout (the BASIC GET layout): int16 width in bits of one plane row (pixels x
// bits per pixel per plane), int16 height in rows, then the rows top to bottom.
// Each row holds plane 0's bytes, then plane 1's, 2's and 3's (planar modes 7, 8
// and 9; plane k holds bit k of the attribute); every plane row is padded to whole
// bytes and the leftmost pixel is the most significant bit. Mode 13 stores one
// byte per pixel, mode 1 two bits per pixel, mode 2 one bit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/adapter_state.h"

namespace vellamor {

struct BlockImage {
  BlockImage() = default;
  explicit BlockImage(std::size_t cellCount) : bytes(cellCount * 8, 0) {}

  std::size_t CellCount() const { return bytes.size() / 8; }

  std::vector<std::uint8_t> bytes;  // capacity fixed when created; never resized
};

// Bytes a capture of a width x height rectangle needs in the given mode
// (4 header bytes included), or 0 for a mode without graphics.
std::size_t BlockImageBytes(int mode, int width, int height);

// The rectangle that a block image's header gives, in pixels.
struct BlockExtent {
  int width = 0;
  int height = 0;
};

// The rectangle that the header at the start of block gives in the graphics mode of
// geometry; nullopt when there is no header (fewer than 4 bytes) or it gives no
// rectangle: a width or height below 1, or a word 0 that is no whole number of pixels.
std::optional<BlockExtent> BlockImageExtent(std::span<const std::uint8_t> block,
                                            const ModeGeometry& geometry);

}  // namespace vellamor
