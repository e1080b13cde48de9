#include "tools/magnifier.h"

namespace vellamor {

// Not built yet: returns at once, leaving the picture and the editor state as they were.
void Magnifier(Editor& /*editor*/) {}

}  // namespace vellamor
