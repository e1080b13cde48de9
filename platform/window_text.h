// The window's own text, for the status strip and the key overlay: the VGA 8 x 16
// font (fonts.h) enlarged by a whole factor, UTF-8 shown through code page 437 with
// "?" for a character that it lacks. Drawn on the processor into 0xRRGGBB pixels.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/window_geometry.h"

namespace vellamor {

inline constexpr int kGlyphWidth = 8;
inline constexpr int kGlyphHeight = 16;

// Pixels of size, rows stride pixels apart.
struct Canvas {
  std::uint32_t* pixels = nullptr;
  PixelSize size;
  int stride = 0;
};

// Fills the part of rect that lies on the canvas.
void FillRect(const Canvas& canvas, PixelRect rect, std::uint32_t rgb);

// Draws text (UTF-8) with its top left corner at x, y, each font pixel a scale x scale
// square in rgb, the blank of each glyph left as it is; nothing right of right. Returns
// where the next character would go.
int DrawWindowText(const Canvas& canvas, int x, int y, std::string_view text, int scale,
                   std::uint32_t rgb, int right);

// The width of text drawn at scale: 8 x scale a character.
int WindowTextWidth(std::string_view text, int scale);

}  // namespace vellamor
