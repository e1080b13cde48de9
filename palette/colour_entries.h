// Setting single colour entries: the adapter and the palette tables change together.
#pragma once

#include <cstdint>

#include "core/editor_state.h"
#include "platform/dac_value.h"

namespace vellamor {

// Sets palette attribute attribute to value on the adapter, then records it in
// paletteValues. Error 5, with nothing changed, for an attribute outside the table or
// a value the adapter refuses.
void SetPaletteEntry(Editor& editor, int attribute, std::int32_t value);

// 256-colour mode: gives the attribute the components (each 0..63) in rgbValues and
// sets its palette entry to the packed value.
void SetRgbEntry(Editor& editor, int attribute, const Rgb6& rgb);

// The PaletteValue of a colour's components.
std::int32_t PackedValue(const Rgb6& rgb);

}  // namespace vellamor
