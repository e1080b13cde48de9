/*
 * Builds the whole PCX file in one byte vector: a zeroed header filled in by offset, then the
 * packed rows, then the palette. The Put helpers write in place and never grow the vector, so the
 * room must exist before they are called. The indices are read unchecked and must hold width x
 * height bytes.
 */
#include "convert/pcx_writing.h"

#include <cstddef>

namespace vellamor {
namespace {

void PutWord(std::vector<std::uint8_t>& out, std::size_t at, int value) {
  out[at] = static_cast<std::uint8_t>(value & 0xFF);
  out[at + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

// Entries past the palette's end come out black, so callers can ask for a full 16 or 256.
std::uint32_t ColourAt(std::span<const std::uint32_t> palette, std::size_t i) {
  return i < palette.size() ? palette[i] : 0;
}

void PutRgb(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t rgb) {
  out[at] = static_cast<std::uint8_t>(rgb >> 16);
  out[at + 1] = static_cast<std::uint8_t>(rgb >> 8);
  out[at + 2] = static_cast<std::uint8_t>(rgb);
}

}  // namespace

std::vector<std::uint8_t> EncodePcx(int width, int height, std::span<const std::uint8_t> indices,
                                    std::span<const std::uint32_t> palette) {
  // A width of 5 gives 6; 6 stays 6.
  const int lineBytes = (width + 1) & ~1;
  std::vector<std::uint8_t> out(128, 0);
  out[0] = 0x0A;
  out[1] = 5;
  out[2] = 1;
  out[3] = 8;
  PutWord(out, 8, width - 1);
  PutWord(out, 10, height - 1);
  PutWord(out, 12, 72);
  PutWord(out, 14, 72);
  for (std::size_t i = 0; i < 16; ++i) PutRgb(out, 16 + 3 * i, ColourAt(palette, i));
  out[65] = 1;
  PutWord(out, 66, lineBytes);
  PutWord(out, 68, 1);
  PutWord(out, 70, width);
  PutWord(out, 72, height);
  std::vector<std::uint8_t> line(static_cast<std::size_t>(lineBytes));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < lineBytes; ++x) {
      line[static_cast<std::size_t>(x)] =
          x < width ? indices[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                              static_cast<std::size_t>(x)]
                    : 0;
    }
    for (std::size_t x = 0; x < line.size();) {
      std::size_t run = 1;
      while (x + run < line.size() && run < 63 && line[x + run] == line[x]) ++run;
      // A lone byte of 0xC0 or more would read as a count, so it gets one too: 5 5 5 0xC1 becomes
      // 0xC3 5 0xC1 0xC1.
      if (run > 1 || line[x] >= 0xC0) out.push_back(static_cast<std::uint8_t>(0xC0 | run));
      out.push_back(line[x]);
      x += run;
    }
  }
  out.push_back(0x0C);
  const std::size_t at = out.size();
  out.resize(at + 768);
  for (std::size_t i = 0; i < 256; ++i) PutRgb(out, at + 3 * i, ColourAt(palette, i));
  return out;
}

}  // namespace vellamor
