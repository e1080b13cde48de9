// Font files: 95 lines, the glyph strings of the characters 32 to 126.
#pragma once

#include <string_view>

#include "core/editor_state.h"

namespace vellamor {

// Reads the font file name into fontGlyphs(32..126), looking in the working folder
// first and then among the installed fonts. A missing or empty file shows "Font not
// found." and returns false; nothing is created or deleted. A file of fewer than 95
// lines raises the reader's error after the lines it had, leaving the rest of
// fontGlyphs as it was; lines after the 95th are not read.
bool LoadFontFile(Editor& editor, std::string_view name);

}  // namespace vellamor
