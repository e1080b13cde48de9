#include "files/palette_files.h"

#include <iterator>
#include <string>

#include "files/file_messages.h"
#include "files/file_names.h"

namespace vellamor {

std::int64_t ColourDataEnd(const EditorState& state) {
  const std::int64_t end = kPaletteBlockOffset + 4 * (std::int64_t{state.maxColour} + 1);
  return state.screenMode == 13 ? end + 256 * 3 * 2 : end;
}

// imageCells goes in as 32 bits and the palette block then overwrites its upper half,
// as the shared layout has it.
void WriteColourData(Editor& editor) {
  const EditorState& s = editor.state;
  ConsoleServices& con = editor.con;
  const int header[] = {s.screenMode, s.maxX,    s.maxY,   s.maxColour,
                        s.modeChoice, s.cursorX, s.cursorY};
  for (std::size_t i = 0; i < std::size(header); ++i) {
    con.WriteAt(static_cast<std::int64_t>(2 * i), 2, header[i]);
  }
  con.WriteAt(14, 4, s.imageCells);
  for (int i = 0; i <= s.maxColour; ++i) {
    con.WriteAt(kPaletteBlockOffset + 4 * i, 4, s.paletteValues[static_cast<std::size_t>(i)]);
  }
  if (s.screenMode == 13) {
    const std::int64_t rgbOffset = kPaletteBlockOffset + 4 * (s.maxColour + 1);
    for (int i = 0; i < 256; ++i) {
      const auto& rgb = s.rgbValues[static_cast<std::size_t>(i)];
      for (int k = 0; k < 3; ++k) {
        con.WriteAt(rgbOffset + 6 * i + 2 * k, 2, rgb[static_cast<std::size_t>(k)]);
      }
    }
  }
}

void SavePaletteFile(Editor& editor) {
  ConsoleServices& con = editor.con;
  con.SetColour(15);
  const std::string typed = con.PromptText("Enter the filename to save palette:");
  if (typed.empty()) return;
  // Emptying the open copy replaces the old file without deleting it first: the file
  // on disk changes only when CloseAll has the whole new one.
  con.OpenBinary(WithDefaultExtension(typed, ".PAL"));
  con.EmptyFile();
  WriteColourData(editor);
  con.CloseAll();
}

void LoadPaletteFile(Editor& editor) {
  EditorState& s = editor.state;
  ConsoleServices& con = editor.con;
  std::string name;
  FileOrigin origin = FileOrigin::kUser;
  if (s.paletteLoadMode == -13) {
    s.paletteLoadMode = 0;
    name = "Vellamor.pal";
    origin = FileOrigin::kResource;
  } else {
    con.SetColour(15);
    name = con.PromptText("Enter the filename to load palette:");
    if (name.empty()) return;
    if (name.find('.') == std::string::npos) name += ".PAL";
  }

  con.OpenBinary(name, origin);
  if (con.Length() == 0) {
    con.CloseAll();
    con.Delete(name);  // an empty file counts as missing; only the working folder's copy goes
    ShowFileMessage(editor, "File not found.");
    return;
  }
  if (con.ReadAt(0, 2) != s.screenMode) {
    con.CloseAll();
    ShowFileMessage(editor, "This palette is not comatible with the current mode.");
    return;
  }
  const bool replace = s.paletteLoadMode == 0;
  for (int i = 0; i <= s.maxColour; ++i) {
    auto value = static_cast<std::int32_t>(con.ReadAt(kPaletteBlockOffset + 4 * i, 4));
    if (value != 0 || replace) s.paletteValues[static_cast<std::size_t>(i)] = value;
  }
  if (s.screenMode == 13) {
    const std::int64_t rgbOffset = kPaletteBlockOffset + 4 * (s.maxColour + 1);
    for (int i = 0; i < 256; ++i) {
      std::int16_t rgb[3];
      for (int k = 0; k < 3; ++k) {
        rgb[k] = static_cast<std::int16_t>(con.ReadAt(rgbOffset + 6 * i + 2 * k, 2));
      }
      if (rgb[0] != 0 || rgb[1] != 0 || rgb[2] != 0 || replace) {
        s.rgbValues[static_cast<std::size_t>(i)] = {rgb[0], rgb[1], rgb[2]};
      }
    }
  }
  con.CloseAll();
}

}  // namespace vellamor
