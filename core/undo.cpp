#include "core/undo.h"

#include "core/cursor.h"

namespace vellamor {

// The snapshot is the screen's attributes as they are, unpacked: a key that starts a
// chain of lines or boxes takes one, and a copy of the screen's bytes costs far less
// than packing them as a capture does. It holds what a capture of the whole screen
// would, and puts back as its put would.
void TakeSnapshot(Editor& editor) {
  editor.gfx.CopyScreen(editor.state.undoPixels);
}

void RestoreSnapshot(Editor& editor) {
  editor.gfx.RestoreScreen(editor.state.undoPixels);
}

void Undo(Editor& editor) {
  EditorState& s = editor.state;
  if (!s.undoReady) return;
  // The snapshot has no cursor, so showing it again at the current position is right.
  RestoreSnapshot(editor);
  s.undoReady = false;
  ToggleCursor(editor);
}

}  // namespace vellamor
