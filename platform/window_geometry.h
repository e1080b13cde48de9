// Where the picture goes in the window: every mode is shown at 4:3, as on the
// monitors of the day, scaled "sharply": first by a whole factor in each direction
// (nearest sampling), then by a linear step that only shrinks, into the largest 4:3
// rectangle of the window's picture area, with black bars beside it.
//
// The status strip, when shown, is a band across the bottom of the window, below the
// picture area. Its text is the 8 x 16 font enlarged by a whole factor, as large as
// the text screen's characters are on a picture of that height or smaller: factor k
// for a picture 400k to 400k + 399 pixels high, the strip 20k pixels high (the glyph
// and 2k above and below it), about 1/24 of the picture. The window grows by the
// strip, so the picture keeps the size it has without it.
#pragma once

#include <optional>

namespace vellamor {

struct PixelSize {
  int width = 0;
  int height = 0;
  bool operator==(const PixelSize&) const = default;
};

struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const PixelRect&) const = default;
};

// The smallest window: 320 x 240.
inline constexpr PixelSize kMinimumWindowSize{320, 240};
// The first size when the desktop's is unknown.
inline constexpr PixelSize kFallbackWindowSize{960, 720};

// The window's first size for a desktop whose usable area (without panels) is usable,
// {0, 0} when unknown: the largest 4:3 size within about 80 % of its height and 90 % of
// its width, a whole multiple of 640 x 480 when one is at least 85 % of that, and never
// below kMinimumWindowSize.
PixelSize InitialWindowSize(PixelSize usable);

// The largest 4:3 rectangle centred in an output of the given size.
PixelRect LetterboxRect(PixelSize output);

// The whole factor of the window's text (the strip and the key overlay) for a window
// windowHeight pixels high: at least 1.
int WindowTextScale(int windowHeight);
// The strip's height in a window windowHeight pixels high: 20 x WindowTextScale.
int StripHeight(int windowHeight);
// The window that shows a picture area of the given size with the strip below it, and
// the picture area that a window with the strip leaves; each undoes the other.
PixelSize GrownByStrip(PixelSize pictureArea);
PixelSize ShrunkByStrip(PixelSize window);

// Where the window's parts go: the picture area at the top, the strip (empty when
// hidden, or when the window is too small to hold it) across the bottom.
struct WindowLayout {
  PixelRect pictureArea;
  PixelRect strip;
  int textScale = 1;
  bool operator==(const WindowLayout&) const = default;
};
WindowLayout LayOutWindow(PixelSize window, bool stripShown);

// The window's first size: the size remembered from an earlier run, within the
// desktop's usable area (when known, else 16384 a side) and never below
// kMinimumWindowSize; else InitialWindowSize, grown by the strip when it is shown.
PixelSize FirstWindowSize(std::optional<PixelSize> remembered, bool stripShown, PixelSize usable);

// The size of the sharp texture for a frame drawn into target: the frame scaled by the
// smallest whole factor in each direction that reaches the target (at least 1). The
// linear step from it to the target then shrinks by less than half, so a pixel's
// edge is soft over one screen pixel at most and every pixel has the same size.
PixelSize SharpTextureSize(PixelSize frame, PixelSize target);

}  // namespace vellamor
