// Checks shared by the drawing operations of GraphicsServices (not a public interface).
#pragma once

#include <cstdint>

#include "platform/adapter_state.h"
#include "platform/errors.h"
#include "platform/graphics_services.h"

namespace vellamor::graphics_detail {

// Drawing needs a graphics screen; the text screen has no pixels to draw on.
inline void RequireGraphics(const AdapterState& adapter) {
  if (!adapter.geometry.graphics) throw BasicError(error_code::kIllegalFunctionCall);
}

// kForegroundAttribute becomes the text foreground colour; any other value must be
// an attribute of the mode.
inline std::uint8_t ResolveAttribute(const AdapterState& adapter, int attribute) {
  if (attribute == kForegroundAttribute) {
    return static_cast<std::uint8_t>(adapter.text.foreground & adapter.geometry.maxAttribute);
  }
  if (attribute < 0 || attribute > adapter.geometry.maxAttribute) {
    throw BasicError(error_code::kIllegalFunctionCall);
  }
  return static_cast<std::uint8_t>(attribute);
}

}  // namespace vellamor::graphics_detail
