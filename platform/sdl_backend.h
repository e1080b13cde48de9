// The SDL2 window backend: one resizable window, the keyboard and the speaker; the
// window backend (window_backend.h) on an SDL host. Only its source file includes SDL.
#pragma once

#include <filesystem>
#include <memory>

#include "platform/backend.h"

namespace vellamor {

// Reads the window's settings (settings.h) and opens the "Vellamor" window; the audio
// device follows once the first frame shows (without one the program runs silent).
// Screenshots (Ctrl+F5) go into workingFolder.
// Throws std::runtime_error, its message naming the reason, when no window can be
// opened.
std::unique_ptr<Backend> MakeSdlBackend(const std::filesystem::path& workingFolder);

}  // namespace vellamor
