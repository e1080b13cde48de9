// A palette for a many-coloured image, made by libimagequant: at most maxColours
// colours, each of 6 bits per component as the colour registers hold them.
#pragma once

#include <vector>

#include "convert/png_reading.h"
#include "platform/palette_tables.h"

namespace vellamor {

// ConvertError when the library fails (out of memory).
std::vector<Rgb6> QuantisedPalette(const RgbImage& image, int maxColours);

}  // namespace vellamor
