/*
 * Lays out the whole BMP in one zero-filled buffer and then writes the fields at fixed offsets,
 * low byte first. Fields and row padding that are to be 0 are therefore not written at all. The
 * caller must pass at least width * height indices, since they are read without a check.
 */
#include "convert/bmp_writing.h"

#include <cstddef>

namespace vellamor {
namespace {

void Put32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out[at + static_cast<std::size_t>(i)] = (value >> (8 * i)) & 0xFF;
}

void Put16(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value) {
  out[at] = value & 0xFF;
  out[at + 1] = (value >> 8) & 0xFF;
}

}  // namespace

std::vector<std::uint8_t> EncodeBmp(int width, int height, std::span<const std::uint8_t> indices,
                                    std::span<const std::uint32_t> palette) {
  const std::size_t w = static_cast<std::size_t>(width);
  const std::size_t h = static_cast<std::size_t>(height);
  // Rounds up to a multiple of 4: a width of 10 gives 12, one of 640 stays.
  const std::size_t stride = (w + 3) & ~std::size_t{3};
  constexpr std::size_t kPixels = 14 + 40 + 256 * 4;
  std::vector<std::uint8_t> out(kPixels + stride * h, 0);
  out[0] = 'B';
  out[1] = 'M';
  Put32(out, 2, static_cast<std::uint32_t>(out.size()));
  Put32(out, 10, kPixels);
  Put32(out, 14, 40);
  Put32(out, 18, static_cast<std::uint32_t>(width));
  Put32(out, 22, static_cast<std::uint32_t>(height));
  Put16(out, 26, 1);
  Put16(out, 28, 8);
  Put32(out, 34, static_cast<std::uint32_t>(stride * h));
  Put32(out, 38, 2835);
  Put32(out, 42, 2835);
  Put32(out, 46, 256);
  // Further colours are ignored; the mask clears the reserved fourth byte.
  for (std::size_t i = 0; i < 256 && i < palette.size(); ++i) {
    Put32(out, 54 + 4 * i, palette[i] & 0xFFFFFF);  // b g r 0 as a little-endian word
  }
  for (std::size_t y = 0; y < h; ++y) {
    // Picture row 0 lands last in the file, as a positive height requires.
    const std::size_t row = kPixels + (h - 1 - y) * stride;
    for (std::size_t x = 0; x < w; ++x) out[row + x] = indices[y * w + x];
  }
  return out;
}

}  // namespace vellamor
