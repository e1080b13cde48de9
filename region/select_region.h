// Marks a rectangle with the rubber band.
#pragma once

#include <string_view>

#include "core/editor_state.h"

namespace vellamor {

// How a selection ended.
enum class SelectionEnd {
  kConfirmed,         // Enter
  kCut,               // Enter with a Shift key held: the copy command erases the region
  kCancelled,         // Esc: the picture is as it was and the region means nothing
  kIntensityApplied,  // "L" or "D" in the 256-colour mode brightened or darkened it
};

struct Selection {
  Region region;  // x1 <= x2 and y1 <= y2, on the screen
  SelectionEnd end = SelectionEnd::kConfirmed;

  bool Cancelled() const { return end == SelectionEnd::kCancelled; }
};

// What the region is for, as far as the keys of the selection tell: a copy cuts the
// region when Enter is pressed with Shift.
enum class SelectionUse { kPlain, kCopy };

// The status strip's line while a region is marked, before the rectangle's corners.
inline constexpr std::string_view kSelectionLine =
    "Select a region: arrows move the corner, Space the other corner, Enter take it, Esc give up";

// Lets the user mark a rectangle, starting as the one pixel at the cursor. The
// callers hide the cursor before and show it after. Capital "L" and "D" brighten or
// darken the rectangle through the intensity adjustment (256-colour mode only) and
// end the selection; the caller then goes on as after Enter.
Selection SelectRegion(Editor& editor, SelectionUse use = SelectionUse::kPlain);

}  // namespace vellamor
