// Decoding a GIF's first frame with giflib: SDL_image's own GIF decoder writes out of
// its buffers on damaged data, giflib's is checked. The header has been read
// (convert/picture_headers.h) and the frame's size checked.
#pragma once

#include <cstdint>
#include <span>

#include "convert/png_reading.h"

namespace vellamor {

// The first frame as an indexed image of the frame's size: its indices, and the
// frame's colour table (else the file's) as the palette, the transparent colour of its
// graphic control block shown black. ConvertError for a damaged or cut file.
PngImage DecodeGif(std::span<const std::uint8_t> bytes);

}  // namespace vellamor
