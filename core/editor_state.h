// EditorState: the one record of the editor's shared working state, and the
// ModeTable of the six screen modes the user can pick at start-up.
//
// Everything that belongs to a mode (its size, colours, colour class, buffer size,
// start palette, the names it is shown by) lives in its ModeTable row; the state
// points at the row chosen at start-up and the code asks the row.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/history.h"
#include "core/moment.h"
#include "core/region.h"
#include "platform/block_image.h"
#include "platform/console_services.h"
#include "platform/dac_value.h"
#include "platform/graphics_services.h"

namespace vellamor {

// The colour class of a mode, which picks the colour chooser's layout. The numbers
// are stored in screen and palette files as modeChoice; no mode has 5.
enum class ColourClass : int {
  kCga4 = 1,    // 4 attributes, each one of the 16 standard colours
  kCga2 = 2,    // 2 attributes; the palette is not edited
  kEga16 = 3,   // 16 attributes of the 16 standard colours, 200 lines
  kEga64 = 4,   // 16 attributes of the 64 EGA colours
  kVga256 = 6,  // 256 attributes of 262,144 colours, with the colour tables
};

struct ModeTableRow {
  int digit;             // the key of the mode menu, 1..6
  const char* menuText;  // shown on the mode menu
  const char* fileName;  // the mode as "Please use ... mode." names it
  const char* title;     // the mode in the window title
  int width;
  int height;
  int maxColour;   // highest colour attribute
  int screenMode;  // graphics mode number of the adapter (stored in files)
  ColourClass colourClass;
  std::int32_t imageCells;  // whole-screen buffers hold imageCells + 1 cells of 8 bytes
  // paletteValues at start; entries not listed are 0. The 256-colour mode reads its
  // palette from the default palette file instead.
  std::span<const std::int32_t> startPalette;
  int markColour;            // the start-up grid's and the cursor pixel's colour
  int magnifierBackground;   // the magnifier's background colour, -1 for none
  std::int32_t paletteBits;  // the bits of a PaletteValue that the adapter keeps

  int MaxX() const { return width - 1; }
  int MaxY() const { return height - 1; }
  // The 256-colour mode: rgbValues, colourMap, the palette tools and the intensity tool.
  bool HasColourTables() const { return colourClass == ColourClass::kVga256; }
};

// The six rows, digit 1 first.
const std::array<ModeTableRow, 6>& ModeTable();
// The row of a menu digit 1..6.
const ModeTableRow& ModeOfDigit(int digit);
// The row whose screenMode is fileMode, or nullptr.
const ModeTableRow* ModeOfScreenMode(int fileMode);

// Which chain Enter extends; the numbers are those the state dump prints.
enum class ChainKind : int { kNone = 0, kLines = 1, kBoxes = 2 };

// The cell counters behind the screen files' progress figure: saving and loading each
// count on from where the previous save or load stopped, for the whole run.
struct ProgressCounters {
  int saving = 0;
  int loading = 0;
};

// What the menu's file procedures tell the window title and the rescue on close:
// the screen file the picture was last saved to or loaded from, and whether the user
// has chosen to quit without saving.
struct PictureFileNotes {
  std::string name;                 // as it was opened, with the default extension; "" for none
  std::uint64_t savesAndLoads = 0;  // goes up with every save or load that completed
  bool quitWithoutSaving = false;   // "N" at the quit question
};

struct EditorState {
  // The mode chosen at start-up; null until then.
  const ModeTableRow* mode = nullptr;

  const ModeTableRow& Mode() const { return *mode; }
  bool HasMode() const { return mode != nullptr; }
  int MaxX() const { return mode->MaxX(); }
  int MaxY() const { return mode->MaxY(); }
  int MaxColour() const { return mode->maxColour; }
  int ScreenMode() const { return mode->screenMode; }
  // The whole screen as a region.
  Region Screen() const { return {0, 0, MaxX(), MaxY()}; }

  // Working fields.
  int cursorX = 0;
  int cursorY = 0;
  int stepSize = 0;
  int drawColour = 0;
  ChainKind lineMode = ChainKind::kNone;
  int anchorX = 0;
  int anchorY = 0;
  bool undoReady = false;  // undoPixels may be restored by the undo key
  bool clipReady = false;  // clipImage holds a region
  int clipWidth = 0;
  int clipHeight = 0;
  std::vector<std::int32_t> paletteValues;  // 0..MaxColour()
  std::vector<Rgb6> rgbValues;              // 256-colour mode: 0..255
  std::vector<std::string> fontGlyphs;      // index 32..126
  std::string fontName;                     // the font file fontGlyphs came from

  // Image buffers (capacities in 8-byte cells fixed at start-up).
  BlockImage screenStore;
  std::vector<std::uint8_t> undoPixels;  // the undo snapshot: the screen, a byte a pixel
  History history;                       // Ctrl+Z and Ctrl+Y, beside the one-level undo
  BlockImage clipImage;
  BlockImage gridImage;
  BlockImage zoomImage;
  BlockImage cursorImage;

  // Tables.
  std::array<std::int16_t, 256> colourCounts{};
  std::vector<std::int16_t> colourMap;  // 256-colour mode only

  ProgressCounters screenFileProgress;  // only SaveScreenFile and LoadScreenFile use it
  PictureFileNotes pictureFile;

  // Around the picture, for the window's status strip and overlay only.
  Moment moment;              // what the running tool asks (core/moment.h)
  std::string waitingRescue;  // a rescued picture waiting from an earlier run: one line
};

// What every editor procedure works on: the state record and the two services.
struct Editor {
  EditorState& state;
  GraphicsServices& gfx;
  ConsoleServices& con;
};

}  // namespace vellamor
