// The colours of the DAC: a colour as its 6-bit red, green and blue, and the
// PaletteValue of the 256-colour mode, red + 256 x green + 65536 x blue, each
// component 0..63, as the palette service takes it for one DAC entry.
#pragma once

#include <array>
#include <cstdint>

namespace vellamor {

// Red, green and blue, each 0..63: a DAC entry, and every colour table that holds
// colours as the DAC takes them.
using Rgb6 = std::array<std::uint8_t, 3>;

// A DAC component keeps its low six bits, as the adapter took it.
constexpr int DacComponent(int value) {
  return value & 63;
}

constexpr std::int32_t PackDacValue(int red, int green, int blue) {
  return DacComponent(red) + 256 * DacComponent(green) + 65536 * DacComponent(blue);
}

// Red, green and blue of a packed value.
constexpr std::array<int, 3> UnpackDacValue(std::int32_t value) {
  return {value & 63, (value >> 8) & 63, (value >> 16) & 63};
}

}  // namespace vellamor
