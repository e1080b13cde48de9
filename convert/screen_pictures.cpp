/*
 * Converts between a screen file's image block and a plain picture on a throwaway adapter set to
 * the block's mode, so that Put and Capture do all the layout work.
 */
#include "convert/screen_pictures.h"

#include <algorithm>

#include "files/colour_file_layout.h"
#include "platform/graphics_services.h"

namespace vellamor {

std::vector<std::uint8_t> PictureOfImageBlock(const ModeTableRow& mode,
                                              std::span<const std::uint8_t> imageBlock) {
  AdapterState adapter;
  GraphicsServices gfx(adapter);
  gfx.SetMode(mode.screenMode);
  BlockImage block;
  block.bytes.assign(imageBlock.begin(), imageBlock.end());
  gfx.Put(0, 0, block, PutAction::kReplace);
  return std::move(adapter.pixels);
}

std::vector<std::uint8_t> ImageBlockOfPicture(const ModeTableRow& mode,
                                              std::span<const std::uint8_t> attributes) {
  AdapterState adapter;
  GraphicsServices gfx(adapter);
  gfx.SetMode(mode.screenMode);
  // Copies only as many attributes as both sides hold; a short picture leaves the remaining pixels
  // as SetMode made them.
  std::copy_n(attributes.begin(), std::min(attributes.size(), adapter.pixels.size()),
              adapter.pixels.begin());
  BlockImage block(static_cast<std::size_t>(mode.imageCells) + 1);
  gfx.Capture(0, 0, mode.MaxX(), mode.MaxY(), block);
  return std::move(block.bytes);
}

}  // namespace vellamor
