// PNG images (libpng), as bytes or written atomically: the image goes to a temporary
// file beside the target, which replaces the target only when complete.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace vellamor {

// 0xRRGGBB pixels, row by row, as an 8-bit RGB PNG. Throws BasicError with the
// file service's numbers when the file cannot be written.
void WriteRgbPng(const std::filesystem::path& path, int width, int height,
                 std::span<const std::uint32_t> pixels);

// The same image as PNG bytes in memory.
std::vector<std::uint8_t> EncodeRgbPng(int width, int height,
                                       std::span<const std::uint32_t> pixels);
// One palette index per pixel, row by row, as an indexed PNG (colour type 3) with the
// given 0xRRGGBB palette (at most 256 entries).
std::vector<std::uint8_t> EncodeIndexedPng(int width, int height,
                                           std::span<const std::uint8_t> indices,
                                           std::span<const std::uint32_t> palette);

}  // namespace vellamor
