// One level of undo by whole-screen snapshots.
#pragma once

#include "core/editor_state.h"

namespace vellamor {

// Captures the whole screen into undoImage; the caller has hidden the cursor.
void TakeSnapshot(Editor& editor);
// The "U" key: restores undoImage when undoReady is set, then shows the cursor.
void Undo(Editor& editor);

}  // namespace vellamor
