#include "palette/colour_tables.h"

#include "platform/errors.h"

namespace vellamor {

void ApplyPalette(Editor& editor) {
  EditorState& s = editor.state;
  if (s.screenMode == 13) {
    for (int i = 0; i < 256; ++i) {
      const auto& rgb = s.rgbValues[static_cast<std::size_t>(i)];
      s.dacBlock[static_cast<std::size_t>(3 * i)] = static_cast<std::uint8_t>(rgb[0]);
      s.dacBlock[static_cast<std::size_t>(3 * i + 1)] = static_cast<std::uint8_t>(rgb[1]);
      s.dacBlock[static_cast<std::size_t>(3 * i + 2)] = static_cast<std::uint8_t>(rgb[2]);
      s.paletteValues[static_cast<std::size_t>(i)] = rgb[0] + 256 * rgb[1] + 65536 * rgb[2];
    }
    LoadColourRegisters(editor, std::span<const std::uint8_t>(s.dacBlock.data(), 768));
    return;
  }
  for (int i = 0; i <= s.maxColour; ++i) {
    std::int32_t value = s.paletteValues[static_cast<std::size_t>(i)];
    if (value == 0) continue;
    try {
      editor.gfx.SetPalette(i, value);
    } catch (const BasicError&) {
      // A value no colour of the adapter has (from a damaged file) keeps what the
      // attribute shows; the picture and the other colours still come back.
    }
  }
}

void LoadColourRegisters(Editor& editor, std::span<const std::uint8_t> table) {
  editor.gfx.LoadColourRegisters(table);
}

void ShowCurrentPalette(Editor& editor) {
  editor.con.Print("Current Palette:");
  for (int c = 0; c < 256; ++c) editor.gfx.Line(c + 1, 8, c + 1, 50, c);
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
      if (count < 32760) ++count;
      editor.gfx.SetPixel(x, y, 255 - c);
    }
  }
}

void RemapPicture(Editor& editor) {
  EditorState& s = editor.state;
  for (int y = 0; y <= 199; ++y) {
    for (int x = 0; x <= 319; ++x) {
      int c = editor.gfx.ReadPixel(x, y);
      editor.gfx.SetPixel(x, y, s.colourMap[static_cast<std::size_t>(c)]);
    }
  }
}

}  // namespace vellamor
