/*
 * Integer arithmetic that turns desktop, window and frame sizes into the rectangles that painting
 * needs, with nothing kept between calls. A window's height gives the text scale, the scale gives
 * the strip's height, and the layout takes that strip off the bottom and leaves the picture the
 * rest. A new window's size comes from a remembered size or else from the desktop.
 */
#include "platform/window_geometry.h"

#include <algorithm>

namespace vellamor {
namespace {

constexpr int kPictureRowsPerScale = 400;  // the text screen's height
constexpr int kStripHeightPerScale = 20;
constexpr int kStripRowsPerScale = kPictureRowsPerScale + kStripHeightPerScale;
constexpr int kLargestWindowSide = 16384;  // for a remembered size on an unknown desktop

}  // namespace

PixelSize InitialWindowSize(PixelSize usable) {
  if (usable.width <= 0 || usable.height <= 0) return kFallbackWindowSize;
  int h = std::min(usable.height * 8 / 10, usable.width * 9 / 10 * 3 / 4);
  h -= h % 3;  // so that the width, h * 4 / 3, is whole
  const int whole = h / 480;
  // The whole multiple wins when it loses at most 15 %: 1280 x 700 usable gives 560, then 558, and
  // 48000 >= 47430 makes it 480. A height of 612 stays, since 48000 < 52020.
  if (whole >= 1 && whole * 480 * 100 >= h * 85) h = whole * 480;
  const int height = std::max(h, kMinimumWindowSize.height);
  return {height * 4 / 3, height};
}

PixelRect LetterboxRect(PixelSize output) {
  int width = output.width;
  int height = output.height;
  // An output wider than 4:3 gets bars at the sides: 1920 x 1080 gives a width of 1440 at x = 240.
  if (static_cast<long>(width) * 3 > static_cast<long>(height) * 4) {
    width = height * 4 / 3;
  } else {
    height = width * 3 / 4;
  }
  return {(output.width - width) / 2, (output.height - height) / 2, width, height};
}

int WindowTextScale(int windowHeight) {
  return std::max(1, windowHeight / kStripRowsPerScale);
}

int StripHeight(int windowHeight) {
  return kStripHeightPerScale * WindowTextScale(windowHeight);
}

PixelSize GrownByStrip(PixelSize pictureArea) {
  // StripHeight divides the window's height by 420 instead, yet finds the same scale, so
  // ShrunkByStrip takes off what was added: 960 grows by 40, and 1000 / 420 is again 2.
  const int scale = std::max(1, pictureArea.height / kPictureRowsPerScale);
  return {pictureArea.width, pictureArea.height + kStripHeightPerScale * scale};
}

PixelSize ShrunkByStrip(PixelSize window) {
  return {window.width, window.height - StripHeight(window.height)};
}

WindowLayout LayOutWindow(PixelSize window, bool stripShown) {
  WindowLayout layout;
  layout.textScale = WindowTextScale(window.height);
  layout.pictureArea = {0, 0, std::max(window.width, 0), std::max(window.height, 0)};
  const int strip = StripHeight(window.height);
  // Strictly higher, so that the picture keeps at least one row; otherwise the strip stays an
  // empty rectangle.
  if (stripShown && window.width > 0 && window.height > strip) {
    layout.pictureArea.height = window.height - strip;
    layout.strip = {0, window.height - strip, window.width, strip};
  }
  return layout;
}

PixelSize FirstWindowSize(std::optional<PixelSize> remembered, bool stripShown, PixelSize usable) {
  if (!remembered) {
    const PixelSize picture = InitialWindowSize(usable);
    return stripShown ? GrownByStrip(picture) : picture;
  }
  const bool known = usable.width > 0 && usable.height > 0;
  const PixelSize largest = known ? usable : PixelSize{kLargestWindowSide, kLargestWindowSide};
  const PixelSize size{std::min(remembered->width, largest.width),
                       std::min(remembered->height, largest.height)};
  // Applied after the desktop's limit, so the minimum wins on a smaller desktop. A remembered size
  // is not grown by the strip.
  return {std::max(size.width, kMinimumWindowSize.width),
          std::max(size.height, kMinimumWindowSize.height)};
}

PixelSize SharpTextureSize(PixelSize frame, PixelSize target) {
  if (frame.width <= 0 || frame.height <= 0) return frame;
  // Rounds up: 640 x 400 into 1440 x 1080 gives 3 and 3, a texture of 1920 x 1200.
  const auto factor = [](int to, int from) { return std::max(1, (to + from - 1) / from); };
  return {frame.width * factor(target.width, frame.width),
          frame.height * factor(target.height, frame.height)};
}

}  // namespace vellamor
