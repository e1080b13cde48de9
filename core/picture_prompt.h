// A one-line prompt on the picture's top row.
#pragma once

#include <string>
#include <string_view>

#include "core/editor_state.h"

namespace vellamor {

// Prints the prompt at row 1, column 1 and reads a line. The whole screen is saved in
// screenStore first and put back afterwards: an answer long enough to wrap below the
// top strip leaves nothing behind, and when converting the answer then fails, the
// error handler finds the whole picture in screenStore.
std::string PromptOverPicture(Editor& editor, std::string_view prompt);

}  // namespace vellamor
