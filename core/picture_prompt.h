// Prompts on the picture's top row.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "core/editor_state.h"

namespace vellamor {

// Saves the whole screen in screenStore and puts the text cursor at row 1, column 1.
void SavePictureForPrompt(Editor& editor);
// Puts the screen saved by SavePictureForPrompt back.
void RestorePictureAfterPrompt(Editor& editor);

// Runs ask (which prompts through editor.con and returns the answers) with the whole
// picture saved first and put back afterwards: answers long enough to wrap below the
// top strip leave nothing behind, and when ask fails (an answer that cannot be
// converted), the error handler finds the whole picture in screenStore.
template <typename Ask>
auto AskOverPicture(Editor& editor, Ask&& ask) {
  SavePictureForPrompt(editor);
  auto answers = std::forward<Ask>(ask)(editor.con);
  RestorePictureAfterPrompt(editor);
  return answers;
}

// One prompt read as a line.
std::string PromptOverPicture(Editor& editor, std::string_view prompt);

}  // namespace vellamor
