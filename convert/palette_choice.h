// The palette a user would want for an image in each mode.
//
// When the image uses only colours the mode can show, those colours, exactly. Else:
//   16 of 16 (320 x 200 and 640 x 200 x 16): the 16 standard colours, as at start.
//   16 of 64 (640 x 350): the 16 EGA colours that serve the image best, found by
//     choosing greedily and then swapping colours in and out while the total error
//     over the image's colours falls.
//   4 colours (320 x 200 x 4): the best of the CGA palettes (green, red, brown and
//     cyan, magenta, white, each dark or light, and the red, cyan, white one) with the
//     best of the 16 colours as background.
//   2 colours (640 x 200): black and the best of the 15 other standard colours.
//   256 colours: the image's own colours at 6 bits a component when there are at most
//     256 of them (exact only when the registers show each as it is, so that dithering
//     can bring back what the cut to 6 bits lost), else a palette quantised by
//     libimagequant.
// A palette's error is the mean difference to the eye between the image and the
// picture the palette gives it (result_error.h): each colour of the image to its
// nearest without dithering, the dithered picture itself as the eye sees it with
// dithering. The CGA palettes and foregrounds are all tried so, first by the eye
// space's distance (colour_science.h) and the best few then by CIEDE2000; the 16 of 64
// are searched by the eye space's distance without dithering.
//
// Where the colours go: outside the 256-colour mode a stored 0 means "not set", so
// black goes to attribute 0 (the only attribute whose default is black) and no other
// attribute stores 0; a colour of the mode's start palette keeps its start attribute,
// and attributes left over keep their start values.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "convert/dither.h"
#include "convert/png_reading.h"
#include "core/editor_state.h"
#include "files/colour_file_layout.h"

namespace vellamor {

struct ChosenPalette {
  ColourTables tables;
  std::vector<std::uint32_t> shown;  // the colours the tables show, by attribute
  bool exact = false;                // every colour of the image is shown as it is
};

// dithering: how the image will be mapped to the palette, which the choice serves.
ChosenPalette ChoosePalette(const ModeTableRow& mode, const RgbImage& image,
                            Dithering dithering = Dithering::kNone);

// An indexed image whose every used index is an attribute of the mode showing its
// palette colour exactly keeps its indices: the tables for that, or nothing. Unused
// attributes take the nearest colour they can show to their palette entry. In the
// 256-colour mode every indexed image keeps its indices, its colours taken to 6 bits.
std::optional<ColourTables> KeptIndexedTables(const ModeTableRow& mode, const PngImage& png);

// The colour each attribute of the mode can show that is nearest to wanted[i], for a
// palette imported entry by entry; attributes past wanted.size() hold 0 (not set).
ColourTables NearestTables(const ModeTableRow& mode, const std::vector<std::uint32_t>& wanted);

}  // namespace vellamor
