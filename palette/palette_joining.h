// The palette tools' options that join colours, changing the picture where they
// were: merging similar colours, and folding rarely used ones into their nearest.
#pragma once

#include "core/editor_state.h"

namespace vellamor {

// Option C with the range the user typed: every used colour whose red, green and blue
// each differ by no more than range from an earlier used colour's joins that colour.
// Merged colours take part no further, so merges never chain; a negative range
// merges nothing.
void CombineSimilarColours(Editor& editor, int range);

// Option D with the limit the user typed: every used colour of fewer than limit pixels
// is folded into the nearest other used colour (sum of the component differences, the
// lowest entry on ties) and its entry cleared. A colour with no other colour in use
// to fold into stays as it is.
void EliminateRareColours(Editor& editor, int limit);

}  // namespace vellamor
