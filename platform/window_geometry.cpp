#include "platform/window_geometry.h"

#include <algorithm>

namespace vellamor {

PixelSize InitialWindowSize(PixelSize usable) {
  if (usable.width <= 0 || usable.height <= 0) return kFallbackWindowSize;
  int h = std::min(usable.height * 8 / 10, usable.width * 9 / 10 * 3 / 4);
  h -= h % 3;  // so that the width, h * 4 / 3, is whole
  const int whole = h / 480;
  if (whole >= 1 && whole * 480 * 100 >= h * 85) h = whole * 480;
  const int height = std::max(h, kMinimumWindowSize.height);
  return {height * 4 / 3, height};
}

PixelRect LetterboxRect(PixelSize output) {
  int width = output.width;
  int height = output.height;
  if (static_cast<long>(width) * 3 > static_cast<long>(height) * 4) {
    width = height * 4 / 3;
  } else {
    height = width * 3 / 4;
  }
  return {(output.width - width) / 2, (output.height - height) / 2, width, height};
}

PixelSize SharpTextureSize(PixelSize frame, PixelSize target) {
  if (frame.width <= 0 || frame.height <= 0) return frame;
  const auto factor = [](int to, int from) { return std::max(1, (to + from - 1) / from); };
  return {frame.width * factor(target.width, frame.width),
          frame.height * factor(target.height, frame.height)};
}

}  // namespace vellamor
