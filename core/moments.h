// The moments many tools share (core/moment.h), and a colour as the strip names it.
#pragma once

#include <string>

#include "core/editor_state.h"
#include "core/moment.h"

namespace vellamor {

// A prompt that edits one typed line: the keys are typing, Backspace and Enter.
Moment TypingMoment(std::string line);
// A wait for one key, any key.
Moment AnyKeyMoment(std::string line);

// "colour 5 = 21": the attribute and its palette value; in the 256-colour mode its
// red, green and blue ("colour 200 = 63, 0, 12"); in the 2-colour mode, whose palette
// is not edited, the attribute alone.
std::string ColourText(const EditorState& state, int attribute);

}  // namespace vellamor
