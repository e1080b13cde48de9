// What the window shows around the picture (platform/window_paint.h), as JSON for the
// page, which shows it as text beside the canvas:
//
//   {"strip":true,"overlay":false,
//    "parts":[{"text":"Mode 6"},{"swatch":"#ff0000"}],
//    "lines":["B  a box ..."]}
#pragma once

#include <string>
#include <string_view>

#include "platform/window_paint.h"

namespace vellamor {

std::string DecorJson(const WindowDecor& decor);

// text as a JSON string, quotes included; UTF-8 is kept as it is.
std::string JsonString(std::string_view text);

}  // namespace vellamor
