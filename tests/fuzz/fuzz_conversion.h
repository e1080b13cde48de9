// What the converter's fuzz targets ask of a picture they could read (a whole image
// within the reader's limits) and of its conversion: a picture of the mode, of the
// screen's size and the mode's colours, which the converter's own screen-file writer
// and reader carry unchanged.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "convert/conversions.h"
#include "convert/convert_error.h"
#include "convert/png_reading.h"
#include "tests/fuzz/fuzz_support.h"

namespace vellamor::fuzz {

// The big-endian 32-bit number at the offset (the caller has checked there are 4 bytes).
inline std::uint32_t BigEndian32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 |
         std::uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
}

// A picture the reader gave: pixels within its limits, one colour a pixel, and for an
// indexed one, one index a pixel, each showing its palette entry (black past it).
inline void RequireWholeImage(const PngImage& png) {
  const RgbImage& image = png.image;
  Require(image.width >= 1 && image.height >= 1, "an image has pixels");
  Require(static_cast<std::uint32_t>(image.width) <= kMaxPngSide &&
              static_cast<std::uint32_t>(image.height) <= kMaxPngSide,
          "an image within the reader's limits");
  const std::size_t pixels = static_cast<std::size_t>(image.width) * image.height;
  Require(image.pixels.size() == pixels, "one colour a pixel");
  for (const std::uint32_t rgb : image.pixels) Require(rgb <= 0xFFFFFF, "0xRRGGBB colours");
  if (png.Indexed()) {
    Require(png.indices.size() == pixels, "one index a pixel");
    Require(png.palette.size() <= 256, "at most 256 palette entries");
    for (std::size_t i = 0; i < pixels; ++i) {
      const std::uint8_t index = png.indices[i];
      Require(image.pixels[i] == (index < png.palette.size() ? png.palette[index] : 0),
              "an indexed pixel shows its palette entry");
    }
  } else {
    Require(png.indices.empty(), "indices only for an indexed image");
  }
}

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
