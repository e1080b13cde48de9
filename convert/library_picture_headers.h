// The headers of the picture formats whose own libraries read them: WebP (libwebp's
// WebPGetInfo) and TIFF (libtiff's first directory). Nothing is decoded.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "convert/picture_headers.h"

namespace vellamor {

// ConvertError for a header that the library cannot read; the size is not checked.
PictureHeader ReadWebpHeader(std::span<const std::uint8_t> bytes);
PictureHeader ReadTiffHeader(std::span<const std::uint8_t> bytes);

// libtiff's warnings and errors go to this thread's last message instead of the error
// stream, for every libtiff call of the process (SDL_image's too) once this has run.
void QuietTiffMessages();
// The last error libtiff gave on this thread ("" for none), and clearing it.
std::string TakeTiffMessage();

}  // namespace vellamor
