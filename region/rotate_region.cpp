#include "region/rotate_region.h"

namespace vellamor {

// Not built yet: returns at once, leaving the picture and the editor state as they were.
void RotateRegion(Editor& /*editor*/) {}

}  // namespace vellamor
