// The file list: the screen files of the current directory in a scrolling column
// beside the menu.
#pragma once

#include <string>

#include "core/editor_state.h"

namespace vellamor {

// Lists the files matching pattern ("*.scn" from the menu) at the right of the menu
// screen. Up and Down scroll; any other key ends the list and is handed back in
// pattern (one character, or two for an extended key).
void ListScreenFiles(Editor& editor, std::string& pattern);

}  // namespace vellamor
