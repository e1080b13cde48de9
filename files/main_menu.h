// The text-screen menu: screen files, palette files, file list, manual, quit.
#pragma once

#include "core/editor_state.h"

namespace vellamor {

void MainMenu(Editor& editor);

}  // namespace vellamor
