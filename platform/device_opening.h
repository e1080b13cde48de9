// Opening the window and the sound device on the host: the video drivers that do not
// count as a window, why no window could be opened, in a few words, and keeping the
// device libraries' own complaints off the terminal.
#pragma once

#include <functional>
#include <string>

namespace vellamor {

// Whether the video driver in use (null when none) is one that draws nowhere
// ("offscreen", "dummy") without being the one asked for by name (asked: the
// SDL_VIDEODRIVER variable, null when unset). Such a driver is no window.
bool UnaskedDriverDrawingNowhere(const char* driver, const char* asked);

// Why no window could be opened, given the driver's error (null or "" when it gave
// none) and the DISPLAY and WAYLAND_DISPLAY variables (null when unset).
std::string NoWindowReason(const char* driverError, const char* display,
                           const char* waylandDisplay);
// The same with the variables of this process's environment.
std::string NoWindowReason(const char* driverError);

// Runs open with standard error sent to /dev/null: the display, ALSA and PulseAudio
// client libraries print their failures there themselves. Standard error is back when
// it returns.
void WithoutStandardError(const std::function<void()>& open);

}  // namespace vellamor
