/*
 * Takes the editor from the text menu to a drawing screen with the cursor shown. The chosen digit
 * picks a row of the mode table, and SetUpMode fills the state from it. The order matters: the
 * sizes come before the buffers, the buffers before the captures, and the cursor image before the
 * first ToggleCursor.
 */
#include "core/startup.h"

#include <new>

#include "core/cursor.h"
#include "core/error_handler.h"
#include "files/palette_files.h"
#include "palette/colour_tables.h"
#include "platform/errors.h"

namespace vellamor {

int ChooseMode(Editor& editor) {
  ConsoleServices& con = editor.con;
  editor.gfx.SetMode(0);
  con.SetColour(14, 1);
  con.Clear();
  con.Locate(5, 1);
  con.Print("Select the screen mode:");
  for (const ModeTableRow& row : ModeTable()) {
    con.Locate(9 + row.digit, 23);
    con.Print(row.menuText);
  }
  con.Locate(20, 7);
  con.Print("To read the manual, press Esc to go to the menu, and select option H.");
  for (;;) {
    editor.state.rawKey = con.WaitKey();
    const std::string& key = editor.state.rawKey;
    // The length test turns away extended keys, which have two characters.
    if (key.size() == 1 && key[0] >= '1' && key[0] <= '6') return key[0] - '0';
  }
}

namespace {

// Loads the default palette file; a failure of the file services is reported on the
// graphics screen and start-up goes on with the tables as the loader left them.
void LoadDefaultPalette(Editor& editor) {
  // The request goes to the loader through the state, not as an argument. Only BasicError is
  // caught here; a bad_alloc goes on to the handler in SetUpMode.
  editor.state.paletteLoadMode = -13;
  try {
    LoadPaletteFile(editor);
  } catch (const BasicError& error) {
    editor.state.paletteLoadMode = 0;
    HandleStartUpError(editor, error.code);
  }
}

void CreateBuffers(EditorState& s) {
  // One cell more than the count: 2048 gives 2049 here, and for the grid 2048 / 20 = 102.4,
  // rounded to 102, gives 103.
  const std::size_t whole = static_cast<std::size_t>(s.imageCells) + 1;
  const std::size_t grid = static_cast<std::size_t>(RoundHalfEven(s.imageCells / 20.0)) + 1;
  s.screenStore = BlockImage(whole);
  s.gridImage = BlockImage(grid);
  s.zoomImage = BlockImage(grid);
  s.cursorImage = BlockImage(11);
  s.undoImage = BlockImage(whole);
  s.clipImage = BlockImage(whole);
  s.colourCounts.fill(0);
  s.fontGlyphs.assign(127, std::string());
}

}  // namespace

void SetUpMode(Editor& editor, const ModeTableRow& row) {
  EditorState& s = editor.state;
  GraphicsServices& gfx = editor.gfx;
  try {
    s.maxX = row.width;
    s.maxY = row.height;
    s.maxColour = row.maxColour;
    s.screenMode = row.screenMode;
    s.modeChoice = row.modeChoice;
    s.imageCells = row.imageCells;
    s.paletteValues.assign(static_cast<std::size_t>(row.maxColour) + 1, 0);
    switch (row.screenMode) {
      case 1:
        s.paletteValues = {0, 11, 13, 15};
        break;
      case 2:
        s.paletteValues = {0, 1};
        break;
      case 7:
      case 8:
      case 9:
        for (int i = 0; i <= 15; ++i) s.paletteValues[static_cast<std::size_t>(i)] = i;
        break;
      default:
        break;
    }
    if (row.screenMode == 13) {
      s.rgbValues.assign(256, {0, 0, 0});
      s.colourMap.assign(256, 0);
      s.colourWork.assign(256, 0);
      s.dacBlock.assign(771, 0);
      // This mode is set early because a failed palette load is reported on the graphics screen;
      // the other modes are set further down.
      gfx.SetMode(13);
      LoadDefaultPalette(editor);
    }
    // Until here these held the width and height; from now on they are the last column and row,
    // 319 and 199 for 320 x 200.
    s.maxX -= 1;
    s.maxY -= 1;
    CreateBuffers(s);
  } catch (const std::bad_alloc&) {
    HandleStartUpError(editor, error_code::kOutOfMemory);
  }

  if (s.screenMode != 13) gfx.SetMode(s.screenMode);
  editor.con.Clear();
  // The highest attribute, but at most 15: 255 gives 15, 3 stays 3.
  s.markColour = s.maxColour > 15 ? 15 : s.maxColour;
  s.drawColour = s.markColour;
  gfx.SetPalette(s.markColour, 0);
  // The marker grid and the cursor pixel are drawn in markColour while it shows black,
  // so they are never seen.
  for (int i = 0; i <= 49; i += 7) {
    gfx.Line(0, i, 49, i, s.markColour);
    gfx.Line(i, 0, i, 49, s.markColour);
  }
  gfx.Capture(0, 0, 49, 49, s.gridImage);
  // Pixel (0, 0) lies on the grid lines, so the cursor image is one pixel of markColour. It has to
  // be taken before the screen is cleared.
  gfx.Capture(0, 0, 0, 0, s.cursorImage);
  editor.con.Clear();
  // Ends the black lent to markColour, in mode 13 by applying the palette tables.
  if (s.screenMode == 13) {
    ApplyPalette(editor);
  } else {
    gfx.ResetPalette();
  }
  // A half goes to the even neighbour: 319 / 2 = 159.5 gives 160, but 349 / 2 = 174.5 gives 174.
  s.cursorX = RoundHalfEven(s.maxX / 2.0);
  s.cursorY = RoundHalfEven(s.maxY / 2.0);
  // The main loop expects the cursor shown, since its wrapped commands begin by toggling it off.
  ToggleCursor(editor);
  s.stepSize = 10;
}

void StartUp(Editor& editor) {
  const int digit = ChooseMode(editor);
  SetUpMode(editor, ModeTable()[static_cast<std::size_t>(digit - 1)]);
}

}  // namespace vellamor
