#include "tools/replace_colour.h"

namespace vellamor {

// Not built yet: returns at once, leaving the picture and the editor state as they were.
void ReplaceColour(Editor& /*editor*/) {}

}  // namespace vellamor
