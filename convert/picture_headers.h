// What a picture file's header says, read before anything is decoded: the size, which
// must be within the reader's limits. Also what can be told from the structure without decoding
// that the file ends early (a JPEG without its end marker, a GIF whose first frame is cut, a TGA
// shorter than its pixels), which the decoders would fill in silently.
//
// Hand-read field by field for JPEG (the frame header), GIF, BMP, PCX, IFF and TGA;
// through the format's own library for WebP (WebPGetInfo) and TIFF (the first
// directory, by libtiff).
#pragma once

#include <cstdint>
#include <span>

#include "convert/picture_reading.h"

namespace vellamor {

struct PictureHeader {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

// The header of a picture of format (not PNG). ConvertError for a header that is
// damaged or cut, for a file that ends early, and for a size beyond the limits; also
// for what the header says that SDL_image's decoders do not check and would write out
// of their buffers for (an IFF of more than 8 bit planes, a colour map past 256).
PictureHeader ReadPictureHeader(PictureFormat format, std::span<const std::uint8_t> bytes);

// ConvertError "image of W x H pixels is too large (...)" unless the size is within
// kMaxPngSide and kMaxPngPixels.
void RequireReadableSize(std::uint64_t width, std::uint64_t height);

}  // namespace vellamor
