#include "files/main_menu.h"

namespace vellamor {

// Not built yet: returns at once, leaving the picture and the editor state as they were.
void MainMenu(Editor& /*editor*/) {}

}  // namespace vellamor
