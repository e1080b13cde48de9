// Writes the default palette file "Vellamor.pal": a palette file of the 320 x 200 x
// 256 mode holding the adapter's default 256 colours (2,576 bytes).
//
//   make_default_palette OUTPUT
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <vector>

#include "platform/palette_tables.h"

namespace {

void Put16(std::vector<std::uint8_t>& bytes, std::size_t offset, int value) {
  bytes[offset] = static_cast<std::uint8_t>(value & 0xFF);
  bytes[offset + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

void Put32(std::vector<std::uint8_t>& bytes, std::size_t offset, std::int32_t value) {
  Put16(bytes, offset, value & 0xFFFF);
  Put16(bytes, offset + 2, (value >> 16) & 0xFFFF);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_default_palette OUTPUT\n");
    return 2;
  }
  constexpr int kColours = 256;
  std::vector<std::uint8_t> bytes(16 + 4 * kColours + 6 * kColours, 0);
  // The header of the 256-colour mode, as the program writes it.
  Put16(bytes, 0, 13);     // screenMode
  Put16(bytes, 2, 319);    // maxX
  Put16(bytes, 4, 199);    // maxY
  Put16(bytes, 6, 255);    // maxColour
  Put16(bytes, 8, 6);      // modeChoice
  Put16(bytes, 10, 160);   // cursorX
  Put16(bytes, 12, 100);   // cursorY
  Put32(bytes, 14, 8192);  // imageCells; its upper half is overwritten by colour 0 below
  const auto& dac = vellamor::DefaultDac();
  for (int i = 0; i < kColours; ++i) {
    const auto& c = dac[static_cast<std::size_t>(i)];
    Put32(bytes, 16 + 4 * static_cast<std::size_t>(i), c[0] + 256 * c[1] + 65536 * c[2]);
    const std::size_t rgb = 16 + 4 * kColours + 6 * static_cast<std::size_t>(i);
    Put16(bytes, rgb, c[0]);
    Put16(bytes, rgb + 2, c[1]);
    Put16(bytes, rgb + 4, c[2]);
  }
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    std::fprintf(stderr, "make_default_palette: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
