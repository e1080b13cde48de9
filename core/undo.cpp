#include "core/undo.h"

#include "core/cursor.h"

namespace vellamor {

void TakeSnapshot(Editor& editor) {
  editor.gfx.Capture(0, 0, editor.state.MaxX(), editor.state.MaxY(), editor.state.undoImage);
}

void Undo(Editor& editor) {
  EditorState& s = editor.state;
  if (!s.undoReady) return;
  // The XOR put first and the replacing put after it leave the snapshot on the screen;
  // the snapshot has no cursor, so showing it again at the current position is right.
  editor.gfx.Put(0, 0, s.undoImage, PutAction::kXor);
  editor.gfx.Put(0, 0, s.undoImage, PutAction::kReplace);
  s.undoReady = false;
  ToggleCursor(editor);
}

}  // namespace vellamor
