// The window's picture, drawn on the processor: the frame scaled "sharply" into the
// letterbox of the window (window_geometry.h), black around it.
//
// Sharp scaling is two steps done as one: the frame enlarged by whole factors with
// nearest sampling to SharpTextureSize, then shrunk to the letterbox with bilinear
// filtering (pixel centres aligned, positions in 16.16 fixed point, weights of 1/128
// in each direction, the blend of four pixels rounded down once, edge pixels
// repeated). That is the picture SDL's software renderer drew from a nearest-scaled
// texture copied with linear filtering, pixel for pixel. The enlarged image is never
// made: each output pixel blends at most four frame pixels.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/window_geometry.h"

namespace vellamor {

// Where one output pixel of an axis takes its colour: weight/128 of frame pixel second
// and the rest of frame pixel first.
struct SharpTap {
  int first = 0;
  int second = 0;
  int weight = 0;  // 0..127
};

// The taps of the output pixels of an axis: a frame of frameLength pixels shown on
// outputLength pixels (both positive).
std::vector<SharpTap> SharpTaps(int frameLength, int outputLength);

// Draws the frame (0xRRGGBB, row by row) into out, an image of outSize whose rows start
// outStride pixels apart: the frame scaled sharply into LetterboxRect(outSize), black
// around it. An empty frame (a side not positive) draws all black.
void DrawLetterboxed(std::span<const std::uint32_t> frame, PixelSize frameSize, std::uint32_t* out,
                     PixelSize outSize, int outStride);

}  // namespace vellamor
