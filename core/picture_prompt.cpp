/*
 * Keeps the picture in screenStore while a prompt writes over it.
 */
#include "core/picture_prompt.h"

namespace vellamor {

void SavePictureForPrompt(Editor& editor) {
  // Overwrites what screenStore held, so one saved prompt must not run inside another.
  editor.gfx.Capture(0, 0, editor.state.MaxX(), editor.state.MaxY(), editor.state.screenStore);
  editor.con.Locate(1, 1);
}

void RestorePictureAfterPrompt(Editor& editor) {
  editor.gfx.Put(0, 0, editor.state.screenStore, PutAction::kReplace);
}

std::string PromptOverPicture(Editor& editor, std::string_view prompt) {
  return AskOverPicture(editor, [prompt](ConsoleServices& con) { return con.PromptLine(prompt); });
}

}  // namespace vellamor
