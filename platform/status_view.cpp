/*
 * Flattens the strip to text and updates a receiver's copy of the status, reporting real changes
 * only.
 */
#include "platform/status_view.h"

namespace vellamor {

std::string StatusText(const StatusView& view) {
  std::string text;
  for (const StatusPart& part : view.parts) text += part.swatchRgb ? "\u25A0" : part.text;
  return text;
}

bool TakeStatus(StatusView& held, const StatusView& given) {
  bool changed = false;
  if (held.parts != given.parts) {
    held.parts = given.parts;
    changed = true;
  }
  // Equal serials other than 0 skip comparing the lines, so a sender that changes them under an
  // old serial goes unnoticed.
  const bool linesMayDiffer = given.overlaySerial == 0 || given.overlaySerial != held.overlaySerial;
  if (linesMayDiffer && held.overlay != given.overlay) {
    held.overlay = given.overlay;
    changed = true;
  }
  held.overlaySerial = given.overlaySerial;
  return changed;
}

}  // namespace vellamor
