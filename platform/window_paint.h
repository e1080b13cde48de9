// The window's picture on the processor, with what the window shows around and over
// it: the frame scaled sharply (sharp_scale.h) into the letterbox of the picture area,
// the status strip below it (window_geometry.h), and the key overlay over all of it.
//
// The strip is one line on dark grey: its text parts in light grey, left to right
// from half a character in, each swatch a square 12 font pixels high in its colour,
// outlined, with half a character of room on each side; what does not fit is cut at
// the right. The overlay darkens the whole window to a quarter and centres a panel on
// it: the lines (the program's, then the window's own keys), a line's keys (the text
// before its first two blanks) in yellow; in columns when they are more than the
// window's height holds, and in a smaller font when the panel is wider than the
// window.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/status_view.h"
#include "platform/window_geometry.h"
#include "platform/window_text.h"

namespace vellamor {

// What the window shows besides the frame.
struct WindowDecor {
  bool stripShown = true;
  bool overlayShown = false;
  StatusView status;
  bool operator==(const WindowDecor&) const = default;
};

// The overlay's lines for the keys that the window itself keeps, after the program's.
std::vector<std::string> WindowKeyLines();

inline constexpr std::uint32_t kStripBackground = 0x2A2A2A;
inline constexpr std::uint32_t kStripText = 0xD8D8D8;

// Which parts to paint: the picture area, the strip. With the overlay shown, either
// paints the whole window.
struct WindowParts {
  bool picture = true;
  bool strip = true;
};

// Paints the parts of the window (canvas) for the frame (0xRRGGBB, frameSize, row by
// row; all black when empty) and decor.
void PaintWindow(std::span<const std::uint32_t> frame, PixelSize frameSize,
                 const WindowDecor& decor, const Canvas& canvas, WindowParts parts = {});

}  // namespace vellamor
