// Draws typed text in a stroke font.
#pragma once

#include <string_view>

#include "core/editor_state.h"

namespace vellamor {

// Asks on the text screen for a font, a text and a scale, puts the picture back and
// draws the text from the cursor in the drawing colour.
void TextTool(Editor& editor);

// Sets the drawing colour and the scale, then runs the glyph strings of the text's
// characters one after another from the pen. A character outside 32..126 raises
// error 9; a scale or glyph that the drawing language refuses raises its error.
void DrawFontText(Editor& editor, std::string_view text, int scale);

}  // namespace vellamor
