// One level of undo by whole-screen snapshots.
#pragma once

#include "core/editor_state.h"

namespace vellamor {

// Keeps the whole screen in undoPixels; the caller has hidden the cursor.
void TakeSnapshot(Editor& editor);
// Puts the screen of the last snapshot back, whether or not undoReady is set.
void RestoreSnapshot(Editor& editor);
// The "U" key: restores the snapshot when undoReady is set, then shows the cursor.
void Undo(Editor& editor);

}  // namespace vellamor
