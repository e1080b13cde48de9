// Decoding a picture file with SDL_image, the one place of the converter that knows
// SDL: JPEG, BMP, PCX, IFF, TGA, WebP and TIFF (PNG and GIF have readers of their own).
// The header has been read (convert/picture_headers.h) and the size checked.
#pragma once

#include <cstdint>
#include <span>

#include "convert/picture_headers.h"
#include "convert/picture_reading.h"

namespace vellamor {

// The picture as the reader's image: an 8-bit indexed surface keeps its indices and
// palette (the colour key, a transparent colour, shown black); any other is composited on black. A
// picture wider than the header says (SDL_image gives IFF rows to a multiple of 16) is cut to the
// header's width. ConvertError when SDL_image cannot decode it.
PngImage DecodeWithSdlImage(PictureFormat format, std::span<const std::uint8_t> bytes,
                            const PictureHeader& header);

}  // namespace vellamor
