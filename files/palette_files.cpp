#include "files/palette_files.h"

#include <string>

#include "core/message.h"
#include "core/moments.h"
#include "files/colour_file_layout.h"
#include "files/file_contents.h"
#include "files/file_names.h"

namespace vellamor {

namespace {

constexpr std::string_view kDefaultPaletteFile = "Vellamor.pal";

// Takes the file's tables into the state: every entry when replacing; when merging,
// the entries that are not 0 (in the 256-colour mode the colours that are not pure
// black), each table by its own test.
void TakeTables(EditorState& s, const ColourTables& file, PaletteLoad how) {
  const bool replace = how != PaletteLoad::kMerge;
  for (std::size_t i = 0; i < file.paletteValues.size(); ++i) {
    if (replace || file.paletteValues[i] != 0) s.paletteValues[i] = file.paletteValues[i];
  }
  for (std::size_t i = 0; i < file.rgbValues.size(); ++i) {
    const auto& rgb = file.rgbValues[i];
    if (replace || rgb[0] != 0 || rgb[1] != 0 || rgb[2] != 0) s.rgbValues[i] = rgb;
  }
}

}  // namespace

ColourTables TablesOf(const EditorState& state) {
  return {state.paletteValues, state.rgbValues};
}

void SavePaletteFile(Editor& editor) {
  const EditorState& s = editor.state;
  ConsoleServices& con = editor.con;
  con.SetColour(15);
  const std::string typed = [&] {
    const MomentScope moment(editor.state.moment,
                             TypingMoment("Save the palette: type the file name (.PAL is added), "
                                          "Enter saves; nothing typed gives up"));
    return con.PromptText("Enter the filename to save palette:");
  }();
  if (typed.empty()) return;
  const std::vector<std::uint8_t> bytes =
      EncodePaletteFile(s.Mode(), s.cursorX, s.cursorY, TablesOf(s));
  // Emptying the open copy replaces the old file without deleting it first: the file
  // on disk changes only when CloseAll has the whole new one.
  con.OpenBinary(WithDefaultExtension(typed, ".PAL"));
  con.EmptyFile();
  con.WriteBytesAt(0, bytes);
  con.CloseAll();
}

void LoadPaletteFile(Editor& editor, PaletteLoad how) {
  EditorState& s = editor.state;
  ConsoleServices& con = editor.con;
  std::string name(kDefaultPaletteFile);
  FileOrigin origin = FileOrigin::kResource;
  if (how != PaletteLoad::kDefaultFile) {
    con.SetColour(15);
    const std::string typed = [&] {
      const MomentScope moment(
          s.moment, TypingMoment(std::string(how == PaletteLoad::kMerge ? "Merge" : "Load") +
                                 " a palette: type the file name (.PAL is added), Enter " +
                                 (how == PaletteLoad::kMerge ? "merges" : "loads") +
                                 "; nothing typed gives up"));
      return con.PromptText("Enter the filename to load palette:");
    }();
    if (typed.empty()) return;
    name = WithDefaultExtension(typed, ".PAL");
    origin = FileOrigin::kUser;
  }

  const std::optional<std::vector<std::uint8_t>> bytes = ReadFileContents(editor, name, origin);
  if (!bytes) {
    ShowMessage(editor, "File not found.");
    return;
  }
  if (FileScreenMode(*bytes) != s.ScreenMode()) {
    // "comatible" is the program's own spelling.
    ShowMessage(editor, "This palette is not comatible with the current mode.");
    return;
  }
  TakeTables(s, DecodeColourTables(*bytes, s.Mode()), how);
}

}  // namespace vellamor
