// The converter's reader of GIMP palettes (".gpl", written by other programs), and the
// palette file of a mode made from one. The reader either gives a palette with colours
// or refuses the text with a ConvertError; the palette it gives is written and read
// again with the same colours. A palette file made from it is one of the mode, its
// values as the adapter keeps them, and it goes back to a GIMP palette of one entry an
// attribute. Input: one byte choosing the mode (ModeTable row), then the text.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "convert/conversions.h"
#include "convert/convert_error.h"
#include "convert/gimp_palette.h"
#include "convert/mode_colours.h"
#include "tests/fuzz/fuzz_support.h"

using namespace vellamor;

namespace {

std::vector<std::uint32_t> ColoursOf(const GimpPalette& palette) {
  std::vector<std::uint32_t> colours;
  for (const GimpColour& colour : palette.colours) colours.push_back(colour.rgb);
  return colours;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const ModeTableRow& mode = ModeOfDigit(1 + data[0] % 6);
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

  GimpPalette palette;
  try {
    palette = ParseGimpPalette(text);
  } catch (const ConvertError&) {
    return 0;
  }
  fuzz::Require(!palette.colours.empty(), "a palette has colours");
  fuzz::Require(palette.columns >= 0 && palette.columns <= 256, "columns 0..256");
  for (const GimpColour& colour : palette.colours) {
    fuzz::Require(colour.rgb <= 0xFFFFFF, "0xRRGGBB colours");
  }
  try {
    const GimpPalette again = ParseGimpPalette(FormatGimpPalette(palette));
    fuzz::Require(ColoursOf(again) == ColoursOf(palette), "a written palette keeps its colours");
    fuzz::Require(again.columns == palette.columns, "a written palette keeps its columns");
  } catch (const ConvertError&) {
    fuzz::Require(false, "the reader reads the palettes the converter writes");
  }

  std::vector<std::uint8_t> file;
  try {
    file = GimpPaletteToPaletteFile(text, mode);
  } catch (const ConvertError&) {
    fuzz::Require(palette.colours.size() > static_cast<std::size_t>(mode.maxColour) + 1,
                  "only a palette of more colours than the mode has is refused");
    return 0;
  }
  fuzz::Require(file.size() == ColourDataEnd(mode), "a palette file of its mode's size");
  fuzz::Require(FileScreenMode(file) == mode.screenMode, "the palette file names its mode");
  const ColourTables tables = DecodeColourTables(file, mode);
  fuzz::Require(EncodePaletteFile(mode, CentreX(mode), CentreY(mode), tables) == file,
                "the values written are those the adapter keeps");
  try {
    const GimpPalette shown = ParseGimpPalette(ColourFileToGimpPalette(file, false, "shown"));
    fuzz::Require(shown.colours.size() == static_cast<std::size_t>(mode.maxColour) + 1,
                  "one entry an attribute");
  } catch (const ConvertError&) {
    fuzz::Require(false, "the converter reads back the palette file it made");
  }
  return 0;
}
