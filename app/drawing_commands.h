// The drawing commands that the main loop carries out itself.
#pragma once

#include "core/editor_state.h"

namespace vellamor {

// "L" (lines) or "B" (boxes): a new chain anchored at the cursor.
void StartChain(Editor& editor, ChainKind kind);
// Enter: the next line or box of the chain, from the cursor to the anchor.
void DrawChainSegment(Editor& editor);
// "D": a dot of drawColour at the cursor (cursor hidden by the caller).
void DrawDot(Editor& editor);
// F2: drawColour = the colour under the cursor (cursor hidden by the caller).
void PickColour(Editor& editor);
// "F": fill in drawColour up to a border colour chosen in the chooser.
void FillCommand(Editor& editor);
// "G": copy a region into the clipboard; a cut when Shift was held at confirmation.
void CopyRegionCommand(Editor& editor);
// F3: random dots of drawColour over a region, about one pixel in ten.
void SprayCommand(Editor& editor);
// F5's prompt "Enter Intensity Factor:" on the top strip, which is restored afterwards;
// the typed number rounded half to even, 0 when the text is no number.
int PromptIntensityFactor(Editor& editor);
// F5: prompt for an intensity factor and adjust a region (mode 13).
void IntensityCommand(Editor& editor);

}  // namespace vellamor
