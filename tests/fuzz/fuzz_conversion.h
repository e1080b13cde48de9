// What the converter's fuzz targets ask of a conversion of a picture they could read:
// a picture of the mode, of the screen's size and the mode's colours, which the
// converter's own screen-file writer and reader carry unchanged.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "convert/conversions.h"
#include "convert/convert_error.h"
#include "tests/fuzz/fuzz_support.h"

namespace vellamor::fuzz {

// screenSized: the image has the screen's size, so that only fitting may refuse it.
inline void RequireSoundConversion(const PngImage& image, const ModeTableRow& mode,
                                   Dithering dithering, Fitting fitting, bool screenSized) {
  ScreenPicture picture;
  try {
    picture = ConvertImage(image, mode, dithering, fitting);
  } catch (const ConvertError&) {
    Require(fitting == Fitting::kExactSize && !screenSized,
            "only an image of another size than the screen is refused");
    return;
  }
  Require(picture.mode == &mode, "the picture is of the mode asked for");
  Require(picture.attributes.size() == static_cast<std::size_t>(mode.width) * mode.height,
          "one attribute a pixel of the screen");
  for (const std::uint8_t attribute : picture.attributes) {
    Require(attribute <= mode.maxColour, "attributes of the mode's colours");
  }
  const std::vector<std::uint8_t> file = EncodePicture(picture);
  Require(file.size() == ScreenFileSize(mode), "a screen file of its mode's size");
  ScreenPicture back;
  try {
    back = ReadScreenPicture(file);
  } catch (const ConvertError&) {
    Require(false, "the converter reads the screen files it writes");
  }
  Require(back.mode == &mode, "the screen file names its mode");
  Require(back.attributes == picture.attributes, "the screen file holds the picture");
  Require(back.tables.paletteValues == picture.tables.paletteValues &&
              back.tables.rgbValues == picture.tables.rgbValues,
          "the palette written is one the adapter keeps");
}

}  // namespace vellamor::fuzz
