// The main command loop and its key table.
#pragma once

#include <string_view>

#include "core/editor_state.h"

namespace vellamor {

// Carries out one command key (already upper-cased) of the key table; a key that
// matches no entry does nothing.
void DispatchCommand(Editor& editor, std::string_view commandKey);

// Polls the keyboard and dispatches keys for ever; leaves only by an exception.
[[noreturn]] void MainLoop(Editor& editor);

}  // namespace vellamor
