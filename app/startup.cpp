/*
 * Takes the editor from the mode menu to an empty screen with the cursor at its centre. ChooseMode
 * yields a digit, and SetUpMode fills the state for that digit's row, makes the buffers, switches
 * the adapter, captures the marker shapes and last sets the palette and cursor. The order matters:
 * the buffers must exist before the markers are captured into them, and the markers must be wiped
 * before their colour becomes visible.
 */
#include "app/startup.h"

#include <algorithm>
#include <new>
#include <string>
#include <utility>

#include "app/error_handler.h"
#include "core/cursor.h"
#include "files/palette_files.h"
#include "palette/colour_tables.h"
#include "platform/errors.h"

namespace vellamor {

int ChooseMode(Editor& editor) {
  ConsoleServices& con = editor.con;
  Moment moment{"Choose the screen mode: press a digit 1 to 6", {}};
  for (const ModeTableRow& row : ModeTable()) {
    moment.keys.push_back({std::to_string(row.digit), row.title});
  }
  const MomentScope scope(editor.state.moment, std::move(moment));
  editor.gfx.SetMode(0);
  con.SetColour(14, 1);
  con.Clear();
  con.Locate(5, 1);
  con.Print("Select the screen mode:");
  for (const ModeTableRow& row : ModeTable()) {
    // Digits 1 to 6 land on rows 10 to 15.
    con.Locate(9 + row.digit, 23);
    con.Print(row.menuText);
  }
  con.Locate(20, 7);
  con.Print("To read the manual, press Esc to go to the menu, and select option H.");
  for (;;) {
    const std::string key = con.WaitKey();
    // The size test turns away keys that arrive as longer strings. '4' - '0' gives 4; any other
    // key keeps the loop waiting.
    if (key.size() == 1 && key[0] >= '1' && key[0] <= '6') return key[0] - '0';
  }
}

namespace {

// Loads the default palette file; a failure of the file services is reported on the
// graphics screen and start-up goes on with the tables as the loader left them.
void LoadDefaultPalette(Editor& editor) {
  try {
    LoadPaletteFile(editor, PaletteLoad::kDefaultFile);
  } catch (const BasicError& error) {
    HandleStartUpError(editor, error.code);
  }
}

void CreateBuffers(EditorState& s) {
  const std::int32_t cells = s.Mode().imageCells;
  // One element more than the cell count: 16000 cells give 16001 here, and 800 + 1 = 801 for the
  // grid below.
  const std::size_t whole = static_cast<std::size_t>(cells) + 1;
  const std::size_t grid = static_cast<std::size_t>(RoundHalfEven(cells / 20.0)) + 1;
  s.screenStore = BlockImage(whole);
  s.gridImage = BlockImage(grid);
  s.zoomImage = BlockImage(grid);
  s.cursorImage = BlockImage(11);
  s.undoPixels.clear();
  s.clipImage = BlockImage(whole);
  s.colourCounts.fill(0);
  s.fontGlyphs.assign(127, std::string());
}

// The marker grid of the magnifier and the cursor pixel, drawn in markColour while it
// shows black, so they are never seen, and captured.
void MakeMarkers(Editor& editor) {
  EditorState& s = editor.state;
  GraphicsServices& gfx = editor.gfx;
  const int mark = s.Mode().markColour;
  gfx.SetPalette(mark, 0);
  // Lines at 0, 7, 14 and so on to 49: eight each way, which frame seven by seven squares within
  // 50 by 50 pixels.
  for (int i = 0; i <= 49; i += 7) {
    gfx.Line(0, i, 49, i, mark);
    gfx.Line(i, 0, i, 49, mark);
  }
  gfx.Capture(0, 0, 49, 49, s.gridImage);
  // The pixel at 0, 0 lies on the first grid lines, so it already has the mark colour and serves
  // as the cursor's image.
  gfx.Capture(0, 0, 0, 0, s.cursorImage);
}

}  // namespace

void SetUpMode(Editor& editor, const ModeTableRow& row) {
  EditorState& s = editor.state;
  GraphicsServices& gfx = editor.gfx;
  try {
    // Comes first because CreateBuffers and MakeMarkers read the mode through the state. The row
    // is kept by address and must outlive the state.
    s.mode = &row;
    // One entry for each attribute from 0 to maxColour. Those that startPalette does not reach
    // stay 0, and it must not be longer than this.
    s.paletteValues.assign(static_cast<std::size_t>(row.maxColour) + 1, 0);
    std::copy(row.startPalette.begin(), row.startPalette.end(), s.paletteValues.begin());
    if (row.HasColourTables()) {
      s.rgbValues.assign(256, {0, 0, 0});
      s.colourMap.assign(256, 0);
      // Switched before the palette file is loaded, so that a failure to load it can be reported
      // on the graphics screen.
      gfx.SetMode(row.screenMode);
      LoadDefaultPalette(editor);
    }
    CreateBuffers(s);
  } catch (const std::bad_alloc&) {
    HandleStartUpError(editor, error_code::kOutOfMemory);
  }

  if (!row.HasColourTables()) gfx.SetMode(row.screenMode);
  editor.con.Clear();
  s.drawColour = row.markColour;
  MakeMarkers(editor);
  // Wipes the grid while its colour still shows black; left there, it would appear once the
  // palette is set below.
  editor.con.Clear();
  if (row.HasColourTables()) {
    ApplyPalette(editor);
  } else {
    gfx.ResetPalette();
  }
  // A MaxX of 319 gives 159.5, rounded to 160; a MaxY of 199 gives 99.5, rounded to 100.
  s.cursorX = RoundHalfEven(s.MaxX() / 2.0);
  s.cursorY = RoundHalfEven(s.MaxY() / 2.0);
  ToggleCursor(editor);
  s.stepSize = 10;
}

void StartUp(Editor& editor) {
  SetUpMode(editor, ModeOfDigit(ChooseMode(editor)));
}

}  // namespace vellamor
