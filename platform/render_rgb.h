// The adapter's screen as the monitor showed it.
#pragma once

#include <array>
#include <cstdint>

#include "platform/adapter_state.h"
#include "platform/palette_tables.h"

namespace vellamor {

// Turns the adapter's current screen into 0xRRGGBB pixels: the graphics screen at
// its own resolution, the text screen at 640 x 400 with the 8 x 16 font.
// out must hold width x height entries of the current geometry.
void RenderRgb(const AdapterState& adapter, std::uint32_t* out);

// The colour of every attribute byte in the adapter's current mode as 0xRRGGBB: the
// one table by which the window, the runner and the converter show a picture.
std::array<std::uint32_t, 256> AttributeColours(const AdapterState& adapter);

// 6-bit DAC components as 0xRRGGBB, 63 -> 0xFF.
std::uint32_t DacColourRgb(const Rgb6& colour);

}  // namespace vellamor
