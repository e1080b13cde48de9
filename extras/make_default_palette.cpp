// Writes the default palette file "Vellamor.pal": a palette file of the 320 x 200 x
// 256 mode holding the adapter's default 256 colours (2,576 bytes).
//
//   make_default_palette OUTPUT
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <vector>

#include "files/colour_file_layout.h"
#include "platform/dac_value.h"
#include "platform/palette_tables.h"

int main(int argc, char** argv) {
  using namespace vellamor;
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_default_palette OUTPUT\n");
    return 2;
  }
  const ModeTableRow& mode = ModeOfDigit(6);
  ColourTables tables;
  for (const Rgb6& c : DefaultDac()) {
    tables.paletteValues.push_back(PackDacValue(c[0], c[1], c[2]));
    tables.rgbValues.push_back(c);
  }
  // The cursor as start-up puts it, at the centre.
  const std::vector<std::uint8_t> bytes = EncodePaletteFile(mode, 160, 100, tables);
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    std::fprintf(stderr, "make_default_palette: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
