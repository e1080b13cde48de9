// Reading PNG files (libpng) into 0xRRGGBB pixels, keeping an indexed image's palette
// indices so that its attribute order can survive a conversion.
//
// Every PNG kind is read: grey, grey with alpha, RGB, RGBA and indexed, 1 to 16 bits,
// interlaced or not. 16-bit samples are scaled to 8 bits, grey becomes RGB, and
// transparency (an alpha channel or a tRNS chunk) is composited on black. The size in
// the header is checked before any pixel is decoded, so a huge image is refused
// without taking its memory.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace vellamor {

// The most pixels, and the longest side, of an image the converter reads.
inline constexpr std::uint64_t kMaxPngPixels = 40'000'000;
inline constexpr std::uint32_t kMaxPngSide = 20'000;

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // 0xRRGGBB, row by row

  std::uint32_t At(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }
};

struct PngImage {
  RgbImage image;
  // An indexed PNG: the index of every pixel and the palette (composited on black);
  // both empty for other kinds.
  std::vector<std::uint8_t> indices;
  std::vector<std::uint32_t> palette;

  bool Indexed() const { return !palette.empty(); }
};

// Decodes PNG bytes. ConvertError with a one-line reason for bytes that are not a
// PNG, a damaged or truncated PNG, or one larger than the limits above.
PngImage DecodePng(std::span<const std::uint8_t> bytes);

}  // namespace vellamor
