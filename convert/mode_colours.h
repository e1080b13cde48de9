// The colours of a mode as the adapter shows them, and what each attribute can show.
//
// Both come from the adapter itself: the mode is set on an emulated adapter, the
// tables are applied by the editor's own rule (ApplyColourTables) and the colours are
// read from the window's table (AttributeColours), so a converted picture has the
// very RGB that the editor's window shows.
#pragma once

#include <cstdint>
#include <vector>

#include "core/editor_state.h"
#include "files/colour_file_layout.h"

namespace vellamor {

// 0xRRGGBB of attributes 0..maxColour with the tables applied to the mode.
std::vector<std::uint32_t> ShownColours(const ModeTableRow& mode, const ColourTables& tables);

// One PaletteValue an attribute can hold and the colour it then shows.
struct ColourChoice {
  std::int32_t value = 0;
  std::uint32_t rgb = 0;
};

// The values an attribute of a mode other than the 256-colour one can hold, the
// non-zero ones first (each shows its own colour), then 0, which leaves the
// attribute at the mode's default colour. Outside the 256-colour mode black can
// therefore only be had where the default is black (attribute 0). In the 2-colour
// mode attribute 0 is always black and only attribute 1 takes a colour.
std::vector<ColourChoice> AttributeChoices(const ModeTableRow& mode, int attribute);

// The first choice that shows exactly rgb, or nullptr.
const ColourChoice* ExactChoice(const std::vector<ColourChoice>& choices, std::uint32_t rgb);

// The centre of the mode's screen, where the editor puts the cursor.
int CentreX(const ModeTableRow& mode);
int CentreY(const ModeTableRow& mode);

// An empty set of tables of the right sizes for the mode (every value 0).
ColourTables EmptyTables(const ModeTableRow& mode);

}  // namespace vellamor
