// The screen file of the picture as the window names it.
#pragma once

#include <string>

#include "core/editor_state.h"

namespace vellamor {

// The name's last component, in UTF-8 (a typed name may hold a path, with either
// slash); "" for none. Until the first save or load the name is the start picture's,
// as the host names the file; after it, one typed in the program, in code page 437.
std::string ShownFileName(const PictureFileNotes& file);

}  // namespace vellamor
