// Default colours of the adapter and the colour meaning of each mode.
#pragma once

#include <array>
#include <cstdint>

#include "platform/adapter_state.h"
#include "platform/dac_value.h"

namespace vellamor {

// The 16 standard colours as 6-bit DAC values (brown is 42, 21, 0).
const std::array<Rgb6, 16>& StandardColours();
// The VGA's default 256-entry DAC.
const std::array<Rgb6, 256>& DefaultDac();
// An EGA 6-bit colour value (bits rgbRGB) as 6-bit DAC components.
Rgb6 EgaColour(int value);
// Default palette register values of a mode (attribute -> colour value).
std::array<std::uint32_t, 16> DefaultPaletteRegisters(int mode);

}  // namespace vellamor
