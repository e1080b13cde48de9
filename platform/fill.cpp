// Boundary fill.
//
// Scanline fill with an explicit stack of seed points (no recursion): a seed is
// widened to the longest run of its row that holds no border pixel, the run is
// painted, and the rows above and below are scanned under the run for the start of
// each run still to be painted, which is pushed as a new seed.
//
// The area is everything 4-connected to the start that is not of the border
// attribute. Pixels that already have the fill attribute belong to it like any
// other: a separate "done" map (border pixels and painted pixels) stops the walk,
// not the pixel colours, so a fill whose colour already occurs inside the area
// passes through those islands, reaches what lies behind them and ends. Each pixel
// is pushed at most twice (from the row above and the row below), which bounds
// the stack at two entries per pixel of the screen.
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/graphics_detail.h"
#include "platform/graphics_services.h"

namespace vellamor {

void GraphicsServices::Fill(int x, int y, int fillAttribute, int borderAttribute) {
  graphics_detail::RequireGraphics(adapter_);
  const std::uint8_t fill = graphics_detail::ResolveAttribute(adapter_, fillAttribute);
  const std::uint8_t border = graphics_detail::ResolveAttribute(adapter_, borderAttribute);
  adapter_.penX = x;
  adapter_.penY = y;
  adapter_.drawColour = fill;
  const int width = Width();
  const int height = Height();
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  std::uint8_t* pixels = adapter_.pixels.data();
  const std::size_t count = static_cast<std::size_t>(width) * height;
  const std::size_t seed = static_cast<std::size_t>(y) * width + x;
  if (pixels[seed] == border) return;
  Touch();

  std::vector<std::uint8_t> done(count);
  for (std::size_t i = 0; i < count; ++i) done[i] = pixels[i] == border ? 1 : 0;

  std::vector<std::uint32_t> stack;
  stack.reserve(1024);
  stack.push_back(static_cast<std::uint32_t>(seed));
  while (!stack.empty()) {
    const std::size_t index = stack.back();
    stack.pop_back();
    if (done[index] != 0) continue;
    const std::size_t row = index / width * width;
    std::size_t left = index;
    while (left > row && done[left - 1] == 0) --left;
    std::size_t right = index;
    const std::size_t rowEnd = row + width - 1;
    while (right < rowEnd && done[right + 1] == 0) ++right;
    const std::size_t length = right - left + 1;
    std::memset(pixels + left, fill, length);
    std::memset(done.data() + left, 1, length);
    // The runs under [left, right] in the rows above and below.
    for (int side = 0; side < 2; ++side) {
      if (side == 0 && row == 0) continue;
      if (side == 1 && row + width >= count) continue;
      const std::size_t offset = side == 0 ? left - width : left + width;
      const std::uint8_t* scan = done.data() + offset;
      std::size_t i = 0;
      while (i < length) {
        if (scan[i] != 0) {
          ++i;
          continue;
        }
        stack.push_back(static_cast<std::uint32_t>(offset + i));
        while (i < length && scan[i] == 0) ++i;
      }
    }
  }
}

}  // namespace vellamor
