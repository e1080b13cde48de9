#include "platform/status_view.h"

namespace vellamor {

std::string StatusText(const StatusView& view) {
  std::string text;
  for (const StatusPart& part : view.parts) text += part.swatchRgb ? "\u25A0" : part.text;
  return text;
}

}  // namespace vellamor
