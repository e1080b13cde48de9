// Draws typed text in a stroke font.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/editor_state.h"

namespace vellamor {

// Asks on the text screen for a font, a text and a scale, puts the picture back and
// draws the text from the cursor in the drawing colour.
void TextTool(Editor& editor);

// The most drawing work (GraphicsServices::ChargeDrawWork) that one text may cause:
// 2^28 units, a few tenths of a second of drawing. The most an honest text asks is
// far below: 255 characters of the busiest shipped glyph (92 strokes) at the largest
// scale, every stroke across a 640-pixel screen, is about 16 million; a font that
// also fills every glyph adds a screen's pixels a character, about 57 million more.
// Past the bound is a font made to keep the program busy, not to write.
inline constexpr std::uint64_t kTextDrawWork = std::uint64_t{1} << 28;

// Sets the drawing colour and the scale, then runs the glyph strings of the text's
// characters one after another from the pen. A character outside 32..126 raises
// error 9; a scale or glyph that the drawing language refuses raises its error; a
// text whose drawing goes past kTextDrawWork raises kTooMuchDrawing.
void DrawFontText(Editor& editor, std::string_view text, int scale);

}  // namespace vellamor
