// The SDL2 window backend: one resizable window, the keyboard and the speaker.
// Only its source file includes SDL.
#pragma once

#include <memory>

#include "platform/backend.h"

namespace vellamor {

// Opens the "Vellamor" window, and the audio device when there is one (without one
// the program runs silent). Throws std::runtime_error when no window can be opened.
std::unique_ptr<Backend> MakeSdlBackend();

}  // namespace vellamor
