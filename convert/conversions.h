// The converter's conversions between the editor's files and the files of other
// programs, bytes in, bytes out; reading and writing files is the caller's.
//
//   screen file (.scn)  -> indexed PNG, the picture's palette in the colours shown
//   PNG                 -> screen file of a chosen mode
//   palette or screen file (.PAL, .scn) -> GIMP palette (.gpl)
//   GIMP palette        -> palette file of a chosen mode
//
// Each throws ConvertError with a one-line reason when its input is not what it
// should be; nothing is returned half made.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "convert/dither.h"
#include "convert/png_reading.h"
#include "core/editor_state.h"
#include "files/colour_file_layout.h"

namespace vellamor {

// A screen file read whole: its mode, colour tables and picture.
struct ScreenPicture {
  const ModeTableRow* mode = nullptr;
  int cursorX = 0;
  int cursorY = 0;
  ColourTables tables;
  std::vector<std::uint8_t> attributes;  // width x height, row by row
};

// A screen file of one of the six modes and of exactly its mode's size.
ScreenPicture ReadScreenPicture(std::span<const std::uint8_t> bytes);
// A palette file (its mode's size exactly), or a screen file when screenFile is set:
// the mode and the colour tables.
ScreenPicture ReadColourFile(std::span<const std::uint8_t> bytes, bool screenFile);

struct PngOptions {
  int scale = 1;        // 1..kMaxScale
  bool aspect = false;  // stretch the rows to 4:3
};
inline constexpr int kMaxScale = 16;

std::vector<std::uint8_t> ScreenFileToPng(std::span<const std::uint8_t> screenFile,
                                          const PngOptions& options);

enum class Fitting { kExactSize, kFit };

// An image turned into a picture of the mode: the palette chosen for it and an
// attribute per pixel. An indexed image whose colours the mode shows keeps its indices.
ScreenPicture ConvertImage(const PngImage& png, const ModeTableRow& mode, Dithering dithering,
                           Fitting fitting);

std::vector<std::uint8_t> PngToScreenFile(std::span<const std::uint8_t> png,
                                          const ModeTableRow& mode, Dithering dithering,
                                          Fitting fitting);

// The screen file of a picture, with the cursor at the centre of the screen.
std::vector<std::uint8_t> EncodePicture(const ScreenPicture& picture);

// The colours a palette or screen file shows, in attribute order, as a GIMP palette
// called name.
std::string ColourFileToGimpPalette(std::span<const std::uint8_t> bytes, bool screenFile,
                                    const std::string& name);

// The palette file of the mode with, for each entry of the GIMP palette, the nearest
// colour the attribute of that number can show; the attributes past its entries are
// left 0 ("not set"). ConvertError for a palette with more entries than the mode has
// colours.
std::vector<std::uint8_t> GimpPaletteToPaletteFile(std::string_view text, const ModeTableRow& mode);

}  // namespace vellamor
