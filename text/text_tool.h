// Draws typed text in a stroke font.
#pragma once

#include "core/editor_state.h"

namespace vellamor {

void TextTool(Editor& editor);

}  // namespace vellamor
