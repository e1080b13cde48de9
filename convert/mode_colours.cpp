/*
 * Finds a mode's colours by setting the mode on a fresh emulated adapter and reading back what it
 * shows. ShownColours applies whole tables first, while AttributeChoices tries the values of one
 * attribute in turn and gives the list that ExactChoice searches.
 */
#include "convert/mode_colours.h"

#include "palette/colour_tables.h"
#include "platform/graphics_services.h"
#include "platform/render_rgb.h"
#include "platform/rounding.h"

namespace vellamor {

std::vector<std::uint32_t> ShownColours(const ModeTableRow& mode, const ColourTables& tables) {
  AdapterState adapter;
  GraphicsServices gfx(adapter);
  gfx.SetMode(mode.screenMode);
  ApplyColourTables(gfx, mode, tables.paletteValues, tables.rgbValues);
  const std::array<std::uint32_t, 256> colours = AttributeColours(adapter);
  // maxColour is the highest attribute, not a count, hence the + 1.
  return {colours.begin(), colours.begin() + mode.maxColour + 1};
}

std::vector<ColourChoice> AttributeChoices(const ModeTableRow& mode, int attribute) {
  if (mode.HasColourTables()) return {};
  AdapterState adapter;
  GraphicsServices gfx(adapter);
  gfx.SetMode(mode.screenMode);
  const auto index = static_cast<std::size_t>(attribute);
  // Read before the loop below changes the attribute, as value 0 stands for this colour.
  const std::uint32_t defaultColour = AttributeColours(adapter)[index];
  std::vector<ColourChoice> choices;
  const bool fixedBlack = mode.colourClass == ColourClass::kCga2 && attribute == 0;
  if (!fixedBlack) {
    // paletteBits serves as the highest value: with 15, the list holds 1..15 and then 0.
    for (std::int32_t value = 1; value <= mode.paletteBits; ++value) {
      gfx.SetPalette(attribute, value);
      choices.push_back({value, AttributeColours(adapter)[index]});
    }
  }
  choices.push_back({0, defaultColour});
  return choices;
}

const ColourChoice* ExactChoice(const std::vector<ColourChoice>& choices, std::uint32_t rgb) {
  for (const ColourChoice& choice : choices) {
    if (choice.rgb == rgb) return &choice;
  }
  return nullptr;
}

int CentreX(const ModeTableRow& mode) {
  return RoundHalfEven(mode.MaxX() / 2.0);
}

int CentreY(const ModeTableRow& mode) {
  return RoundHalfEven(mode.MaxY() / 2.0);
}

ColourTables EmptyTables(const ModeTableRow& mode) {
  ColourTables tables;
  tables.paletteValues.assign(static_cast<std::size_t>(mode.maxColour) + 1, 0);
  if (mode.HasColourTables()) tables.rgbValues.assign(256, {0, 0, 0});
  return tables;
}

}  // namespace vellamor
