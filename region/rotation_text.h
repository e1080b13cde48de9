// The drawing-language text of a rotation: a rectangle of the picture encoded row by
// row as colour changes and runs to the right, for a pen that starts at its centre.
#pragma once

#include <string>
#include <string_view>

#include "core/region.h"
#include "platform/graphics_services.h"

namespace vellamor {

// Put in front of the runs when they are drawn: the turn angle, taken from the
// drawing variable kAngleVariable.
inline constexpr std::string_view kAngleVariable = "angle";
inline constexpr std::string_view kTurnPrefix = "ta=angle;";

// The region (x1 <= x2 and y1 <= y2, on the screen) as runs: a
// blank move from the centre to the upper-left corner, then per row "c" colour "r"
// length for each run and a blank move back to the row's start, one row down. A run
// overlaps the next one by its last pixel, so the rightmost column takes the colour
// of its left neighbour. A one-pixel-wide row is a single dot ("r0").
// Error 5 for a rectangle off the screen; error 14 as soon as the text, with
// kTurnPrefix in front of it, would be longer than kMaxStringLength.
std::string EncodeRegionRuns(const GraphicsServices& gfx, const Region& region);

}  // namespace vellamor
