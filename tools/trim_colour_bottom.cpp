#include "tools/trim_colour_bottom.h"

namespace vellamor {

// Not built yet: returns at once, leaving the picture and the editor state as they were.
void TrimColourBottom(Editor& /*editor*/) {}

}  // namespace vellamor
