// The whole program: start-up, then the main loop, with the error handler around it.
#pragma once

#include "core/editor_state.h"

namespace vellamor {

// Runs until the program ends: returns normally never; ProgramEnd unwinds out of it.
[[noreturn]] void RunProgram(Editor& editor);

}  // namespace vellamor
