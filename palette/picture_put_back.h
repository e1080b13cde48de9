// Putting the picture back on its graphics screen after a text screen or a failure:
// the editor's mode, its palette and the picture held in screenStore. The callers
// restore the palette by different rules, and one of them must never fail, so each
// names its rule. Showing the cursor again is the caller's.
#pragma once

#include "core/editor_state.h"

namespace vellamor {

enum class PutBackRule {
  // The palette as ApplyPalette makes it (in the 256-colour mode every colour register
  // from rgbValues), then the picture.
  kWholePalette,
  // The picture, then every palette entry that is set (not 0) through the palette
  // service, in the 256-colour mode too: the entries not set keep the mode's default
  // colours. A value the adapter refuses raises its error.
  kEntriesSet,
  // For the error handler, which must not fail: entries 1..maxColour as they stand,
  // a value the adapter refuses left at the mode's colour, then the picture, or the
  // cleared screen when screenStore holds no whole picture.
  kNeverFail,
};

// Sets the editor's screen mode, then puts its palette and picture back by the rule.
void PutBackPicture(Editor& editor, PutBackRule rule);

}  // namespace vellamor
