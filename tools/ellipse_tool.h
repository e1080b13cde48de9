// The ellipse tool: grows an ellipse live around the cursor.
#pragma once

#include "core/editor_state.h"

namespace vellamor {

void EllipseTool(Editor& editor);

}  // namespace vellamor
