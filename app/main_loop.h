// The main command loop and its key table.
#pragma once

#include <string_view>
#include <vector>

#include "app/picture_watch.h"
#include "core/editor_state.h"

namespace vellamor {

// The command keys of the key table with a few words each, for the key overlay.
const std::vector<KeyHint>& MainLoopKeys();

// Carries out one command key (already upper-cased) of the key table; a key that
// matches no entry does nothing.
void DispatchCommand(Editor& editor, std::string_view commandKey);

// Polls the keyboard and dispatches keys for ever; leaves only by an exception. The
// watch is told where the picture is at each poll and command.
[[noreturn]] void MainLoop(Editor& editor, PictureWatch& watch);

}  // namespace vellamor
