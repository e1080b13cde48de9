#include "tools/colour_chooser.h"

namespace vellamor {

// Not built yet: returns at once, leaving the picture and the editor state as they were.
void ColourChooser(Editor& /*editor*/) {}

}  // namespace vellamor
