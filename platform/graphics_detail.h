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

// The attribute a drawing operation writes. kForegroundAttribute stands for the text
// foreground colour; any other value must be 0..255. Either is clamped to the mode's
// range: a colour above it draws as the highest attribute.
inline std::uint8_t ResolveAttribute(const AdapterState& adapter, int attribute) {
  if (attribute == kForegroundAttribute) {
    attribute = adapter.text.foreground;
  } else if (attribute < 0 || attribute > 255) {
    throw BasicError(error_code::kIllegalFunctionCall);
  }
  return static_cast<std::uint8_t>(ClampAttribute(adapter.geometry, attribute));
}

}  // namespace vellamor::graphics_detail
