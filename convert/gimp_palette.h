// GIMP palette files (".gpl"), the palette format that GIMP, Krita, Inkscape and most
// pixel editors read and write:
//
//   GIMP Palette
//   Name: sunset
//   Columns: 16
//   # any comment
//   255 128   0	Attribute 1
//
// The first line is the header; "Name:" and "Columns:" lines may follow before the
// colours; lines starting with "#" and blank lines are skipped; every other line is a
// colour: red, green and blue 0..255 separated by blanks, then an optional name after
// whitespace. Lines may end in CR LF.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vellamor {

struct GimpColour {
  std::uint32_t rgb = 0;  // 0xRRGGBB
  std::string name;
};

struct GimpPalette {
  std::string name;
  int columns = 0;  // 0: not given
  std::vector<std::string> comments;
  std::vector<GimpColour> colours;
};

// The file's text, each colour as "RRR GGG BBB<TAB>name".
std::string FormatGimpPalette(const GimpPalette& palette);

// ConvertError naming the line for a file that is not a GIMP palette, a line that is
// no colour, a component outside 0..255, or a palette without colours.
GimpPalette ParseGimpPalette(std::string_view text);

}  // namespace vellamor
