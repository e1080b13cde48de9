/*
 * Draws text as small filled squares, one for each set bit of a glyph, with FillRect keeping every
 * square on the canvas. Drawing and measuring convert the text the same way, so a measured width
 * matches what is drawn when nothing is cut.
 */
#include "platform/window_text.h"

#include <algorithm>
#include <string>

#include "platform/code_page.h"
#include "platform/fonts.h"

namespace vellamor {

void FillRect(const Canvas& canvas, PixelRect rect, std::uint32_t rgb) {
  const int left = std::max(rect.x, 0);
  const int top = std::max(rect.y, 0);
  const int right = std::min(rect.x + rect.width, canvas.size.width);
  const int bottom = std::min(rect.y + rect.height, canvas.size.height);
  for (int y = top; y < bottom; ++y) {
    std::uint32_t* row = canvas.pixels + static_cast<std::ptrdiff_t>(y) * canvas.stride;
    // A rectangle wholly to the left has right below left (x = -10, width 4 gives 0 and -6); the
    // max makes that an empty range.
    std::fill(row + left, row + std::max(left, right), rgb);
  }
}

int DrawWindowText(const Canvas& canvas, int x, int y, std::string_view text, int scale,
                   std::uint32_t rgb, int right) {
  const int cell = kGlyphWidth * scale;
  right = std::min(right, canvas.size.width);
  for (const char byte : HostNameToText(text)) {
    // A character is drawn whole or not at all, and x stays where the first missing one would have
    // gone.
    if (x + cell > right) break;
    // The cast keeps bytes from 0x80 up from becoming negative indexes where char is signed.
    const std::uint8_t* glyph = kFont8x16[static_cast<std::uint8_t>(byte)];
    for (int row = 0; row < kGlyphHeight; ++row) {
      for (int column = 0; column < kGlyphWidth; ++column) {
        if ((glyph[row] & (0x80u >> column)) == 0) continue;
        FillRect(canvas, {x + column * scale, y + row * scale, scale, scale}, rgb);
      }
    }
    x += cell;
  }
  return x;
}

int WindowTextWidth(std::string_view text, int scale) {
  return static_cast<int>(HostNameToText(text).size()) * kGlyphWidth * scale;
}

}  // namespace vellamor
