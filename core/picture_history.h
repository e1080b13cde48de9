// The editor's side of the history (core/history.h): what the main loop and the menu
// tell it, over EditorState::history.
#pragma once

#include "core/editor_state.h"

namespace vellamor {

// The colours a step keeps, as the state holds them now (a view of the state's).
HistoryColoursView HistoryColoursOf(const EditorState& state);

// The history starts over from the picture on the screen, the cursor shown on it.
void StartHistory(Editor& editor);
// After a command of the main loop (the cursor shown again): a change of the picture
// or its colours is a step.
void NoteHistory(Editor& editor);
// Inside the menu, after a load or a palette change: the picture the menu holds in
// screenStore, with the colours, is a step when it changed.
void NoteHistoryOfStore(Editor& editor);

}  // namespace vellamor
