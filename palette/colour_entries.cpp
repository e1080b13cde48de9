/*
 * Each setter range-checks the attribute against its own table before touching anything, and
 * SetRgbEntry finishes through SetPaletteEntry, so the packed value reaches both the adapter and
 * paletteValues.
 */
#include "palette/colour_entries.h"

#include "platform/dac_value.h"
#include "platform/errors.h"

namespace vellamor {

void SetPaletteEntry(Editor& editor, int attribute, std::int32_t value) {
  EditorState& s = editor.state;
  if (attribute < 0 || static_cast<std::size_t>(attribute) >= s.paletteValues.size()) {
    throw BasicError(error_code::kIllegalFunctionCall);
  }
  // The adapter goes first: if it throws on a value, the table line below is not reached and
  // paletteValues keeps its old entry.
  editor.gfx.SetPalette(attribute, value);
  s.paletteValues[static_cast<std::size_t>(attribute)] = value;
}

std::int32_t PackedValue(const Rgb6& rgb) {
  return PackDacValue(rgb[0], rgb[1], rgb[2]);
}

void SetRgbEntry(Editor& editor, int attribute, const Rgb6& rgb) {
  EditorState& s = editor.state;
  if (attribute < 0 || static_cast<std::size_t>(attribute) >= s.rgbValues.size()) {
    throw BasicError(error_code::kIllegalFunctionCall);
  }
  s.rgbValues[static_cast<std::size_t>(attribute)] = rgb;
  SetPaletteEntry(editor, attribute, PackedValue(rgb));
}

}  // namespace vellamor
