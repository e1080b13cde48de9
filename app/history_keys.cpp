#include "app/history_keys.h"

#include "core/cursor.h"
#include "core/picture_history.h"
#include "palette/colour_tables.h"

namespace vellamor {

namespace {

// Puts the history's present on the screen as the menu's return puts a picture back:
// the palette as ApplyPalette makes it, then the picture; the cursor shown again.
void ShowPresent(Editor& editor) {
  EditorState& s = editor.state;
  const HistoryColours& colours = s.history.Colours();
  ToggleCursor(editor);
  s.paletteValues = colours.paletteValues;
  if (s.Mode().HasColourTables()) s.rgbValues = colours.rgbValues;
  ApplyPalette(editor);
  editor.gfx.RestoreScreen(s.history.Picture());
  ToggleCursor(editor);
  s.history.Seen(editor.gfx.Adapter());
}

void Go(Editor& editor, bool back) {
  EditorState& s = editor.state;
  NoteHistory(editor);  // the last command's change first, should it not be noted yet
  if (!(back ? s.history.Back() : s.history.Forward())) {
    editor.con.Bell();
    return;
  }
  ShowPresent(editor);
}

}  // namespace

void HistoryBackKey(Editor& editor) {
  Go(editor, !editor.con.ShiftHeld());
}

void HistoryForwardKey(Editor& editor) {
  Go(editor, false);
}

}  // namespace vellamor
