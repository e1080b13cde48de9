// Changing a picture's size: shrinking an image to fit a mode's screen, and enlarging
// a screen picture for viewing as the monitor showed it.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "convert/png_reading.h"
#include "core/editor_state.h"

namespace vellamor {

// The image scaled down (never up) to fit the mode's screen and centred on black,
// keeping its shape as the 4:3 monitor shows the mode: an image of square pixels looks
// the same in the editor's window. Each new pixel is the mean, in linear light, of the
// source area it covers.
struct FittedImage {
  RgbImage screen;   // the whole screen: the scaled image on black
  RgbImage content;  // the scaled image alone
  int left = 0;      // where content lies on the screen
  int top = 0;
};
FittedImage FitToScreen(const RgbImage& image, const ModeTableRow& mode);

// A picture of width x height indices enlarged scale times in both directions and,
// with aspect, stretched to 4:3 by repeating the nearest rows (as the window shows it).
struct ScaledPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> indices;
};
ScaledPicture EnlargePicture(std::span<const std::uint8_t> indices, int width, int height,
                             int scale, bool aspect);

}  // namespace vellamor
