// The manual viewer: "vellamor.doc" on the text screen, 22 lines a page.
#pragma once

#include "core/editor_state.h"

namespace vellamor {

// Pages through the manual with Up, Down, PgUp and PgDn until Esc. A missing
// manual raises the file error (53) for the error handler.
void ViewManual(Editor& editor);

}  // namespace vellamor
