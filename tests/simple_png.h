// PNG images of the kinds other programs write (grey, grey and alpha, RGBA, 16-bit),
// by libpng's simplified writer, for the tests and the fuzz seeds of the PNG reader.
#pragma once

#include <png.h>

#include <cstdint>
#include <vector>

namespace vellamor::support {

// A width x height PNG of samples in libpng's format (PNG_FORMAT_GRAY, ...); empty
// when libpng refuses.
inline std::vector<std::uint8_t> SimplePng(int width, int height, png_uint_32 format,
                                           const void* samples) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = format;
  png_alloc_size_t size = 0;
  if (png_image_write_to_memory(&image, nullptr, &size, 0, samples, 0, nullptr) == 0) return {};
  std::vector<std::uint8_t> bytes(size);
  if (png_image_write_to_memory(&image, bytes.data(), &size, 0, samples, 0, nullptr) == 0) {
    return {};
  }
  bytes.resize(size);
  return bytes;
}

}  // namespace vellamor::support
