// How far the picture that a palette gives an image is from the image, to the eye:
// the error a palette is chosen by, measured on the very result the palette gives.
//
// Without dithering each pixel is the nearest colour, and the error is the mean
// difference per pixel. A dithered picture is judged as the eye sees it: both images
// through a 3 x 3 blur in linear light, so that a pattern counts as the colour it
// mixes, and then the mean difference. The difference is the eye space's distance
// (colour_science.h), quick enough to compare many palettes, or CIEDE2000 itself, for
// the last few.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "convert/colour_science.h"
#include "convert/dither.h"
#include "convert/png_reading.h"

namespace vellamor {

enum class Difference { kEyeSpace, kCieDe2000 };

class ResultError {
 public:
  ResultError(const RgbImage& image, Dithering dithering,
              Difference difference = Difference::kEyeSpace);

  // The mean difference per pixel between the image and the image mapped to the
  // palette (0xRRGGBB entries), in CIEDE2000 units (the eye space's distance x 100 is
  // close to them).
  double Of(std::span<const std::uint32_t> palette) const;
  // The same for a picture of the image's size already mapped to the palette.
  double OfPicture(std::span<const std::uint8_t> indices,
                   std::span<const std::uint32_t> palette) const;

 private:
  // The difference of pixel i of the image from a colour, given in both spaces.
  double Between(std::size_t i, const EyeLab& eye, const Cielab& lab) const;
  // A dithered result of at most kCountedColours colours: a blurred pixel's colour
  // depends only on how many pixels of each entry it mixes, so it is worked out once
  // for each mix. The summed differences.
  static constexpr std::size_t kCountedColours = 4;
  double BlurredCountsError(std::span<const std::uint8_t> indices,
                            std::span<const std::uint32_t> palette) const;

  const RgbImage& image_;
  Dithering dithering_;
  Difference difference_;
  // The image's pixels as compared (blurred when dithering), in the space compared in.
  std::vector<EyeLab> eye_;
  std::vector<Cielab> lab_;
};

// The image at half its width and height (at least 1 x 1), each pixel the mean of the
// four it covers in linear light: a quicker stand-in for comparing palettes.
RgbImage HalfSize(const RgbImage& image);

// The image through the 3 x 3 box blur, in linear light, the edges repeated.
std::vector<LinearRgb> BlurredLinear(int width, int height, std::span<const LinearRgb> pixels);

}  // namespace vellamor
