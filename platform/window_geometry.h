// Where the picture goes in the window: every mode is shown at 4:3, as on the
// monitors of the day, scaled "sharply": first by a whole factor in each direction
// (nearest sampling), then by a linear step that only shrinks, into the largest 4:3
// rectangle of the window, with black bars beside it.
#pragma once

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

// The size of the sharp texture for a frame drawn into target: the frame scaled by the
// smallest whole factor in each direction that reaches the target (at least 1). The
// linear step from it to the target then shrinks by less than half, so a pixel's
// edge is soft over one screen pixel at most and every pixel has the same size.
PixelSize SharpTextureSize(PixelSize frame, PixelSize target);

}  // namespace vellamor
