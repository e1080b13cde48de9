// Screen files. Both procedures run on the menu's text screen and print at the text
// cursor. The bytes of a file are made and read by the shared colour-file layout;
// these procedures add the prompts, the messages and the progress figure.
#include "files/screen_files.h"

#include <algorithm>
#include <span>

#include "core/message.h"
#include "core/moments.h"
#include "files/colour_file_layout.h"
#include "files/file_contents.h"
#include "files/file_names.h"
#include "files/palette_files.h"
#include "platform/code_page.h"
#include "platform/errors.h"

namespace vellamor {

namespace {

constexpr int kProgressRow = 20;
constexpr int kProgressColumn = 15;
constexpr int kCellsPerFigure = 101;

// Runs after each cell: the figure is refreshed once the counter has passed 100, so
// every 101 cells, counting on from the previous save or load.
void ProgressStep(Editor& editor, int& counter, std::int32_t cell) {
  if (counter >= kCellsPerFigure) {
    counter = 0;
    editor.con.Locate(kProgressRow, kProgressColumn);
    editor.con.PrintPercent(static_cast<double>(cell) / editor.state.Mode().imageCells * 100.0);
  }
  ++counter;
}

// "Saving..." or "Loading..." on row 20, then the figure as the cells go by.
void ShowProgress(Editor& editor, std::string_view what, int& counter) {
  editor.con.Locate(kProgressRow);
  editor.con.Print(what);
  const std::int32_t cells = editor.state.Mode().imageCells;
  for (std::int32_t k = 0; k <= cells; ++k) ProgressStep(editor, counter, k);
}

// The buffer is made with imageCells + 1 cells at start-up; refuse anything else
// rather than run past its end.
void RequireWholeStore(const EditorState& s) {
  if (s.screenStore.bytes.size() < ImageBlockSize(s.Mode())) {
    throw BasicError(error_code::kIllegalFunctionCall);
  }
}

// The picture now matches this file: the window title names it.
void NoteScreenFile(EditorState& s, const std::string& name) {
  s.pictureFile.name = name;
  ++s.pictureFile.savesAndLoads;
}

enum class Progress { kShown, kNotShown };

// Writes screenStore, the palette and the cursor position to name, replacing a file
// of that name. Emptying the open copy replaces the old file without deleting it
// first: the file on disk changes only when CloseAll has the whole new one.
void WriteScreenFile(Editor& editor, const std::string& name, Progress progress) {
  EditorState& s = editor.state;
  ConsoleServices& con = editor.con;
  const std::vector<std::uint8_t> bytes =
      EncodeScreenFile(s.Mode(), s.cursorX, s.cursorY, TablesOf(s), s.screenStore.bytes);
  con.OpenBinary(name);
  con.EmptyFile();
  con.WriteBytesAt(0, bytes);
  if (progress == Progress::kShown) ShowProgress(editor, "Saving...", s.screenFileProgress.saving);
  con.CloseAll();
  NoteScreenFile(s, name);
}

}  // namespace

std::string ScreenModeName(int fileMode) {
  const ModeTableRow* mode = ModeOfScreenMode(fileMode);
  // "non-existant" is the program's own spelling.
  return mode != nullptr ? mode->fileName : "a non-existant";
}

void SaveScreenFile(Editor& editor) {
  EditorState& s = editor.state;
  ConsoleServices& con = editor.con;
  con.SetColour(15);
  const std::string typed = [&] {
    const MomentScope moment(s.moment, TypingMoment("Save: type the file name (.scn is added), "
                                                    "Enter saves; nothing typed gives up"));
    return con.PromptText("Enter the filename to save:");
  }();
  if (typed.empty()) return;
  RequireWholeStore(s);
  WriteScreenFile(editor, WithDefaultExtension(typed, ".scn"), Progress::kShown);
}

void SaveScreenFileAgain(Editor& editor) {
  EditorState& s = editor.state;
  RequireWholeStore(s);
  // Until the first save or load the name is the start picture's, as the host names it.
  const std::string& name = s.pictureFile.name;
  WriteScreenFile(editor, s.pictureFile.savesAndLoads == 0 ? HostNameToText(name) : name,
                  Progress::kNotShown);
}

void LoadScreenFile(Editor& editor) {
  EditorState& s = editor.state;
  ConsoleServices& con = editor.con;
  con.SetColour(15);
  const std::string typed = [&] {
    const MomentScope moment(s.moment, TypingMoment("Load: type the file name (.scn is added), "
                                                    "Enter loads; nothing typed gives up"));
    return con.PromptText("Enter the filename to load:");
  }();
  if (typed.empty()) return;
  RequireWholeStore(s);

  const std::string name = WithDefaultExtension(typed, ".scn");
  const std::optional<std::vector<std::uint8_t>> bytes = ReadFileContents(editor, name);
  if (!bytes) {
    ShowMessage(editor, "File not found.");
    return;
  }
  const int fileMode = FileScreenMode(*bytes);
  if (fileMode != s.ScreenMode()) {
    con.SetColour(12);
    // "comatible" is the program's own spelling.
    con.Print("This screen is not comatible with the current mode.");
    ShowMessage(editor, "Please use " + ScreenModeName(fileMode) + " mode.");
    return;
  }
  const ScreenFileContent file = DecodeScreenFile(*bytes, s.Mode());

  // A stored cursor off the screen (a damaged file) is kept on it, where it can show.
  s.cursorX = std::clamp(file.cursorX, 0, s.MaxX());
  s.cursorY = std::clamp(file.cursorY, 0, s.MaxY());
  s.paletteValues = file.tables.paletteValues;
  if (s.Mode().HasColourTables()) s.rgbValues = file.tables.rgbValues;
  std::copy(file.imageBlock.begin(), file.imageBlock.end(), s.screenStore.bytes.begin());
  ShowProgress(editor, "Loading...", s.screenFileProgress.loading);
  NoteScreenFile(s, name);
}

}  // namespace vellamor
