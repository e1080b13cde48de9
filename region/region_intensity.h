// Brightens or darkens a region of the 256-colour picture through shifted palette entries.
#pragma once

#include "core/editor_state.h"

namespace vellamor {

// Every colour found inside the region is sent to an entry whose red, green and blue
// are shifted by factor. Error 5 outside the 256-colour mode or for a region off the
// screen.
void AdjustRegionIntensity(Editor& editor, int factor, const Region& region);

}  // namespace vellamor
