// The main command loop and its key table.
#pragma once

#include <string>

#include "core/editor_state.h"

namespace vellamor {

// Carries out one command key (already upper-cased) of the key table; a key that
// matches no entry does nothing.
void DispatchCommand(Editor& editor, const std::string& commandKey);

// Polls the keyboard and dispatches keys for ever; leaves only by an exception.
[[noreturn]] void MainLoop(Editor& editor);

// The key string converted to upper case, the second character of an extended key too.
std::string UpperCaseKey(const std::string& key);

}  // namespace vellamor
