// Screen files. Both procedures run on the menu's text screen and print at the text
// cursor. The image block starts one byte behind the colour data: that gap byte is
// neither written nor read. Loading checks only that the file is not empty and that
// its mode is the current one; a file that is too short ends in the error handler
// (input past end) with whatever was read so far, and a damaged picture header is
// caught by the put when the menu shows the picture.
#include "files/screen_files.h"

#include <algorithm>
#include <span>

#include "files/file_messages.h"
#include "files/file_names.h"
#include "files/palette_files.h"
#include "platform/errors.h"

namespace vellamor {

namespace {

constexpr int kProgressRow = 20;
constexpr int kProgressColumn = 15;
constexpr int kCellsPerFigure = 101;
constexpr std::size_t kCellBytes = 8;

// Runs after each cell: the figure is refreshed once the counter has passed 100, so
// every 101 cells, counting on from the previous save or load.
void ProgressStep(Editor& editor, int& counter, std::int32_t cell) {
  if (counter >= kCellsPerFigure) {
    counter = 0;
    editor.con.Locate(kProgressRow, kProgressColumn);
    editor.con.PrintPercent(static_cast<double>(cell) / editor.state.imageCells * 100.0);
  }
  ++counter;
}

// The buffer is made with imageCells + 1 cells at start-up; refuse anything else
// rather than run past its end.
std::size_t ImageCellCount(const EditorState& s) {
  const std::size_t cells = static_cast<std::size_t>(s.imageCells) + 1;
  if (s.imageCells < 0 || s.screenStore.CellCount() < cells) {
    throw BasicError(error_code::kIllegalFunctionCall);
  }
  return cells;
}

}  // namespace

std::string ScreenModeName(int fileMode) {
  switch (fileMode) {
    case 1:
      return "CGA 320x200x4/16";
    case 2:
      return "CGA 640x200x2";
    case 7:
      return "EGA 320x200x16";
    case 8:
      return "EGA 640x200x16";
    case 9:
      return "EGA 640x350x16/64";
    case 13:
      return "VGA 320x200x256/256K";
    default:
      return "a non-existant";
  }
}

void SaveScreenFile(Editor& editor) {
  EditorState& s = editor.state;
  ConsoleServices& con = editor.con;
  con.SetColour(15);
  const std::string typed = con.PromptText("Enter the filename to save:");
  if (typed.empty()) return;
  const std::size_t cells = ImageCellCount(s);
  // Emptying the open copy replaces the old file without deleting it first: the file
  // on disk changes only when CloseAll has the whole new one.
  con.OpenBinary(WithDefaultExtension(typed, ".scn"));
  con.EmptyFile();
  WriteColourData(editor);

  con.Locate(kProgressRow);
  con.Print("Saving...");
  const std::int64_t imageStart = ColourDataEnd(s) + 1;
  const std::span<const std::uint8_t> store(s.screenStore.bytes);
  for (std::size_t k = 0; k < cells; ++k) {
    con.WriteBytesAt(imageStart + static_cast<std::int64_t>(kCellBytes * k),
                     store.subspan(kCellBytes * k, kCellBytes));
    ProgressStep(editor, s.screenFileProgress.saving, static_cast<std::int32_t>(k));
  }
  con.CloseAll();
}

void LoadScreenFile(Editor& editor) {
  EditorState& s = editor.state;
  ConsoleServices& con = editor.con;
  con.SetColour(15);
  const std::string typed = con.PromptText("Enter the filename to load:");
  if (typed.empty()) return;
  const std::size_t cells = ImageCellCount(s);
  const std::string name = WithDefaultExtension(typed, ".scn");

  con.OpenBinary(name);
  if (con.Length() == 0) {
    con.CloseAll();
    con.Delete(name);  // an empty file counts as missing
    ShowFileMessage(editor, "File not found.");
    return;
  }
  const auto fileMode = static_cast<int>(con.ReadAt(0, 2));
  if (fileMode != s.screenMode) {
    con.CloseAll();
    con.SetColour(12);
    con.Print("This screen is not comatible with the current mode.");
    ShowFileMessage(editor, "Please use " + ScreenModeName(fileMode) + " mode.");
    return;
  }

  // A damaged file must not put the cursor off the screen, where showing it would fail.
  s.cursorX = std::clamp(static_cast<int>(con.ReadAt(10, 2)), 0, s.maxX);
  s.cursorY = std::clamp(static_cast<int>(con.ReadAt(12, 2)), 0, s.maxY);
  for (int i = 0; i <= s.maxColour; ++i) {
    s.paletteValues[static_cast<std::size_t>(i)] =
        static_cast<std::int32_t>(con.ReadAt(kPaletteBlockOffset + 4 * i, 4));
  }
  if (s.screenMode == 13) {
    const std::int64_t rgbOffset = kPaletteBlockOffset + 4 * (s.maxColour + 1);
    for (int i = 0; i < 256; ++i) {
      auto& rgb = s.rgbValues[static_cast<std::size_t>(i)];
      for (int k = 0; k < 3; ++k) {
        rgb[static_cast<std::size_t>(k)] =
            static_cast<std::int16_t>(con.ReadAt(rgbOffset + 6 * i + 2 * k, 2));
      }
    }
  }

  con.Locate(kProgressRow);
  con.Print("Loading...");
  const std::int64_t imageStart = ColourDataEnd(s) + 1;
  const std::span<std::uint8_t> store(s.screenStore.bytes);
  for (std::size_t k = 0; k < cells; ++k) {
    con.ReadBytesAt(imageStart + static_cast<std::int64_t>(kCellBytes * k),
                    store.subspan(kCellBytes * k, kCellBytes));
    ProgressStep(editor, s.screenFileProgress.loading, static_cast<std::int32_t>(k));
  }
  con.CloseAll();
}

}  // namespace vellamor
