// Ctrl+Z and Ctrl+Y in the main loop: one step back or forward through the history
// (core/history.h), beside the one-level undo of "U", whose snapshot and undoReady
// they leave alone. Ctrl+Shift+Z goes forward as Ctrl+Y does. At either end the key
// only sounds the bell.
#pragma once

#include "core/editor_state.h"

namespace vellamor {

// Ctrl+Z: back; with Shift held, forward.
void HistoryBackKey(Editor& editor);
// Ctrl+Y: forward.
void HistoryForwardKey(Editor& editor);

}  // namespace vellamor
