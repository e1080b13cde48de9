// The one error handler: reports a failure, puts the picture back and lets the
// main loop start again (or ends the program when memory is exhausted).
#pragma once

#include <string>

#include "core/editor_state.h"

namespace vellamor {

// The message shown for an error code.
std::string ErrorMessage(int errorCode);

// Handles a failure that abandoned a command of the main loop. Returns when the main
// loop should continue; ends the program (ProgramEnd) for code 7.
void HandleError(Editor& editor, int errorCode);

// Handles a failure during start-up, before the picture exists: the message and a
// key; start-up then goes on. Code 7 ends the program.
void HandleStartUpError(Editor& editor, int errorCode);

}  // namespace vellamor
