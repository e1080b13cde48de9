// Setting single colour entries: the adapter and the palette tables change together.
#pragma once

#include <array>
#include <cstdint>

#include "core/editor_state.h"

namespace vellamor {

using RgbComponents = std::array<std::int16_t, 3>;  // red, green, blue, 0..63

// Sets palette attribute attribute to value on the adapter, then records it in
// paletteValues. Error 5, with nothing changed, for an attribute outside the table or
// a value the adapter refuses.
void SetPaletteEntry(Editor& editor, int attribute, std::int32_t value);

// 256-colour mode: gives the attribute the components (each 0..63) in rgbValues and
// sets its palette entry to the packed value.
void SetRgbEntry(Editor& editor, int attribute, const RgbComponents& rgb);

// The PaletteValue of a colour's components.
std::int32_t PackedValue(const RgbComponents& rgb);

}  // namespace vellamor
