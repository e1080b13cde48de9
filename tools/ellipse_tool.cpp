#include "tools/ellipse_tool.h"

namespace vellamor {

// Not built yet: returns at once, leaving the picture and the editor state as they were.
void EllipseTool(Editor& /*editor*/) {}

}  // namespace vellamor
