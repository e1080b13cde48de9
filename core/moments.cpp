/*
 * Builds the strip texts and key hints that tools share, without changing any editor state.
 */
#include "core/moments.h"

#include <utility>

namespace vellamor {

Moment TypingMoment(std::string line) {
  return {std::move(line),
          {{"letters, digits", "type"},
           {"Backspace", "take back the last character"},
           {"Enter", "take what is typed"}}};
}

Moment AnyKeyMoment(std::string line) {
  return {std::move(line), {{"any key", "go on"}}};
}

std::string ColourText(const EditorState& state, int attribute) {
  std::string text = "colour " + std::to_string(attribute);
  // Returning here for a negative attribute also keeps the cast below from turning it into a huge
  // index.
  if (!state.HasMode() || attribute < 0) return text;
  const auto at = static_cast<std::size_t>(attribute);
  switch (state.Mode().colourClass) {
    case ColourClass::kCga2:
      return text;
    case ColourClass::kVga256:
      // An attribute past the end of the table is shown by its number alone, as in the palette
      // case below.
      if (at < state.rgbValues.size()) {
        const Rgb6& rgb = state.rgbValues[at];
        text += " = " + std::to_string(rgb[0]) + ", " + std::to_string(rgb[1]) + ", " +
                std::to_string(rgb[2]);
      }
      return text;
    default:
      if (at < state.paletteValues.size()) {
        text += " = " + std::to_string(state.paletteValues[at]);
      }
      return text;
  }
}

}  // namespace vellamor
