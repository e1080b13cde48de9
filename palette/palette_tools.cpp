#include "palette/palette_tools.h"

namespace vellamor {

// Not built yet: returns at once, leaving the picture and the editor state as they were.
void PaletteTools(Editor& /*editor*/) {}

}  // namespace vellamor
