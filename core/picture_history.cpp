/*
 * Hands the editor's screen, cursor and colours to the history, either from the live adapter or
 * from the picture packed in screenStore.
 */
#include "core/picture_history.h"

#include "platform/errors.h"

namespace vellamor {

namespace {

HistoryCursor CursorOf(const EditorState& state) {
  return {state.cursorX, state.cursorY, &state.cursorImage};
}

}  // namespace

HistoryColoursView HistoryColoursOf(const EditorState& state) {
  // Without colour tables the RGB span is empty, so leftover rgbValues cannot count as a change.
  const bool tables = state.HasMode() && state.Mode().HasColourTables();
  return {state.paletteValues,
          tables ? std::span<const Rgb6>(state.rgbValues) : std::span<const Rgb6>()};
}

void StartHistory(Editor& editor) {
  EditorState& s = editor.state;
  s.history.Start(editor.gfx.Adapter(), CursorOf(s), HistoryColoursOf(s));
}

void NoteHistory(Editor& editor) {
  EditorState& s = editor.state;
  s.history.Note(editor.gfx.Adapter(), CursorOf(s), HistoryColoursOf(s));
}

void NoteHistoryOfStore(Editor& editor) {
  EditorState& s = editor.state;
  if (!s.history.Started() || !s.HasMode()) return;
  // The store is unpacked on an adapter of its own, so the screen the user sees is not touched.
  AdapterState picture;
  GraphicsServices gfx(picture);
  try {
    gfx.SetMode(s.ScreenMode());
    gfx.Put(0, 0, s.screenStore, PutAction::kReplace);
  } catch (const BasicError&) {
    return;  // no whole picture in the store: nothing to note
  }
  s.history.NoteWhole(picture, HistoryColoursOf(s));
}

}  // namespace vellamor
