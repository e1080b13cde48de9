// Turns a region by a typed angle through the drawing language.
#pragma once

#include "core/editor_state.h"

namespace vellamor {

// Selects a region, asks for the angle and redraws the region turned about its centre.
void RotateRegion(Editor& editor);

// The rotation of a region once it is selected: encode it
// (error 14 when it is too large, before anything changes), prompt "Angle:" on the
// top strip, erase the rectangle and draw the runs turned from its centre.
void RotateArea(Editor& editor, const Region& region);

// A typed angle as a turn angle the drawing language accepts (-360..360): angles
// outside it lose whole turns and keep their direction (720 -> 0, -450 -> -90).
int TurnAngleInRange(int angle);

}  // namespace vellamor
