// Checks shared by the drawing operations of GraphicsServices (not a public interface).
#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/adapter_state.h"
#include "platform/errors.h"
#include "platform/graphics_services.h"

namespace vellamor::graphics_detail {

// Drawing needs a graphics screen; the text screen has no pixels to draw on.
inline void RequireGraphics(const AdapterState& adapter) {
  if (!adapter.geometry.graphics) throw BasicError(error_code::kIllegalFunctionCall);
}

// kForegroundAttribute becomes the text foreground colour (shown as the console
// prints it: a colour above the mode's range as its highest attribute). Any other
// value must be 0..255; the adapter keeps only the bits its planes hold, so in the
// 2- and 4-colour modes attribute 15 shows as 1 or 3.
inline std::uint8_t ResolveAttribute(const AdapterState& adapter, int attribute) {
  const int highest = adapter.geometry.maxAttribute;
  if (attribute == kForegroundAttribute) {
    return static_cast<std::uint8_t>(std::clamp(adapter.text.foreground, 0, highest));
  }
  if (attribute < 0 || attribute > 255) throw BasicError(error_code::kIllegalFunctionCall);
  return static_cast<std::uint8_t>(attribute & highest);
}

}  // namespace vellamor::graphics_detail
