/*
 * Judges and words the outcome of opening a window from plain strings, and mutes the process's
 * standard error while a callback runs.
 */
#include "platform/device_opening.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace vellamor {

bool UnaskedDriverDrawingNowhere(const char* driver, const char* asked) {
  const std::string_view name = driver != nullptr ? driver : "";
  // With driver "dummy", asked "dummy" gives false; asked "x11" or null gives true.
  return (name == "offscreen" || name == "dummy") && (asked == nullptr || name != asked);
}

std::string NoWindowReason(const char* driverError, const char* display,
                           const char* waylandDisplay) {
  const bool hasDisplay = display != nullptr && *display != 0;
  const bool hasWayland = waylandDisplay != nullptr && *waylandDisplay != 0;
  // Empty counts as unset; with neither set, the driver's own error is ignored.
  if (!hasDisplay && !hasWayland) {
    return "no display to open it on (neither DISPLAY nor WAYLAND_DISPLAY is set)";
  }
  if (driverError != nullptr && *driverError != 0) return driverError;
  return std::string("cannot reach the display ") + (hasDisplay ? display : waylandDisplay);
}

std::string NoWindowReason(const char* driverError) {
  return NoWindowReason(driverError, std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"));
}

void WithoutStandardError(const std::function<void()>& open) {
  std::fflush(stderr);
  const int saved = ::dup(STDERR_FILENO);
  const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  // Replacing descriptor 2 also catches writes that bypass stdio; if either call above failed,
  // open runs unmuted.
  if (saved >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
  open();
  // Text buffered during open must drain before the restore, or it would still appear.
  std::fflush(stderr);
  if (saved >= 0 && null >= 0) ::dup2(saved, STDERR_FILENO);
  if (null >= 0) ::close(null);
  if (saved >= 0) ::close(saved);
}

}  // namespace vellamor
