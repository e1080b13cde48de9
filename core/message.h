// The program's own messages: a line in light red, "Press any key..." in bright
// white, the bell, and a wait for one key.
#pragma once

#include <string_view>

#include "core/editor_state.h"

namespace vellamor {

void ShowMessage(Editor& editor, std::string_view message);

}  // namespace vellamor
