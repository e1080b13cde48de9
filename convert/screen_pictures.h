// A screen file's picture as one attribute per pixel, and back: the image block is put
// on and captured from an emulated adapter, in the editor's own block layout.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/editor_state.h"

namespace vellamor {

// width x height attributes, row by row, of the whole-screen capture at the start of
// an image block. Error 5 (BasicError) when the block is damaged.
std::vector<std::uint8_t> PictureOfImageBlock(const ModeTableRow& mode,
                                              std::span<const std::uint8_t> imageBlock);

// The image block (ImageBlockSize bytes) of a picture of width x height attributes:
// the whole-screen capture, the rest of the buffer zero.
std::vector<std::uint8_t> ImageBlockOfPicture(const ModeTableRow& mode,
                                              std::span<const std::uint8_t> attributes);

}  // namespace vellamor
