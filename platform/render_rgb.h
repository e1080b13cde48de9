// The adapter's screen as the monitor showed it.
#pragma once

#include <cstdint>

#include "platform/adapter_state.h"

namespace vellamor {

// Turns the adapter's current screen into 0xRRGGBB pixels: the graphics screen at
// its own resolution, the text screen at 640 x 400 with the 8 x 16 font.
// out must hold width x height entries of the current geometry.
void RenderRgb(const AdapterState& adapter, std::uint32_t* out);

}  // namespace vellamor
