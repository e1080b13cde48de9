// The paste tool: places the clipboard image at the cursor.
#pragma once

#include "core/editor_state.h"

namespace vellamor {

void PasteTool(Editor& editor);

}  // namespace vellamor
