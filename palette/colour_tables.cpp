/*
 * Carries colours from the state's tables to the adapter, and counts or renumbers the picture's
 * pixels. ApplyPalette first brings paletteValues into line with rgbValues, then hands both to
 * ApplyColourTables. CountColours and RemapPicture work on the screen itself, pixel by pixel, so
 * the picture must be drawn there before either reads it.
 */
#include "palette/colour_tables.h"

#include <array>
#include <cstdint>

#include "palette/colour_entries.h"
#include "platform/errors.h"

namespace vellamor {

namespace {

constexpr int kColours = 256;
// One colour can cover all 64,000 pixels of the picture, so counts stop here; a count at this
// value means "at least".
constexpr int kHighestCount = 32760;

}  // namespace

void ApplyColourTables(GraphicsServices& gfx, const ModeTableRow& mode,
                       std::span<const std::int32_t> paletteValues,
                       std::span<const Rgb6> rgbValues) {
  if (mode.HasColourTables()) {
    // Red, green and blue of colours 0..255 in order, loaded into the colour
    // registers at once.
    std::array<std::uint8_t, 3 * kColours> dacBlock{};
    for (std::size_t i = 0; i < kColours && i < rgbValues.size(); ++i) {
      for (std::size_t c = 0; c < 3; ++c) {
        // Three bytes per colour: the green of colour 2 goes to byte 3 * 2 + 1 = 7. Colours beyond
        // a shorter table stay 0, 0, 0.
        dacBlock[3 * i + c] = rgbValues[i][c];
      }
    }
    gfx.LoadColourRegisters(dacBlock);
    return;
  }
  for (std::size_t i = 0; i < paletteValues.size() && i <= static_cast<std::size_t>(mode.maxColour);
       ++i) {
    const std::int32_t value = paletteValues[i];
    if (value == 0) continue;
    try {
      gfx.SetPalette(static_cast<int>(i), value);
    } catch (const BasicError&) {
      // A value no colour of the adapter has (from a damaged file) keeps what the
      // attribute shows; the picture and the other colours still come back.
    }
  }
}

void ApplyPalette(Editor& editor) {
  EditorState& s = editor.state;
  if (s.Mode().HasColourTables()) {
    // In this mode rgbValues decides: a value put only into paletteValues is overwritten here.
    for (std::size_t i = 0; i < kColours; ++i) s.paletteValues[i] = PackedValue(s.rgbValues[i]);
  }
  ApplyColourTables(editor.gfx, s.Mode(), s.paletteValues, s.rgbValues);
}

void ShowCurrentPalette(Editor& editor) {
  editor.con.Print("Current Palette:");
  // Colour c stands at x = c + 1, so 0 to 255 fill x 1 to 256 and the frame's sides at 0 and 257
  // hide none.
  for (int c = 0; c < kColours; ++c) editor.gfx.Line(c + 1, 8, c + 1, 50, c);
  editor.gfx.Line(0, 8, 257, 50, kForegroundAttribute, LineKind::kOutlineBox);
}

void CountColours(Editor& editor) {
  EditorState& s = editor.state;
  s.colourCounts.fill(0);
  editor.gfx.Put(0, 0, s.screenStore, PutAction::kReplace);
  for (int y = 0; y <= 199; ++y) {
    for (int x = 0; x <= 319; ++x) {
      int c = editor.gfx.ReadPixel(x, y);
      auto& count = s.colourCounts[static_cast<std::size_t>(c)];
      if (count < kHighestCount) ++count;
      // Each pixel is read once before it is inverted, so the counts hold the true colours.
      editor.gfx.SetPixel(x, y, 255 - c);
    }
  }
}

void RemapPicture(Editor& editor) {
  EditorState& s = editor.state;
  for (int y = 0; y <= 199; ++y) {
    for (int x = 0; x <= 319; ++x) {
      // The map is looked up once per pixel: with 5 sent to 3 and 3 to 1, a pixel of 5 ends as 3.
      int c = editor.gfx.ReadPixel(x, y);
      editor.gfx.SetPixel(x, y, s.colourMap[static_cast<std::size_t>(c)]);
    }
  }
}

}  // namespace vellamor
