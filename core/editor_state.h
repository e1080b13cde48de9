// EditorState: the one record of the editor's shared working state, and the
// ModeTable of the six screen modes the user can pick at start-up.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/block_image.h"
#include "platform/console_services.h"
#include "platform/graphics_services.h"

namespace vellamor {

struct ModeTableRow {
  int digit;
  const char* menuText;
  int width;
  int height;
  int maxColour;
  int screenMode;
  int modeChoice;
  std::int32_t imageCells;
};

// The six rows, digit 1 first.
const std::array<ModeTableRow, 6>& ModeTable();

// The cell counters behind the screen files' progress figure: saving and loading each
// count on from where the previous save or load stopped, for the whole run.
struct ProgressCounters {
  int saving = 0;
  int loading = 0;
};

struct EditorState {
  // Mode fields, set once by start-up.
  int maxX = 0;
  int maxY = 0;
  int maxColour = 0;
  int screenMode = 0;
  int modeChoice = 0;
  std::int32_t imageCells = 0;
  int markColour = 0;

  // Working fields.
  int cursorX = 0;
  int cursorY = 0;
  int stepSize = 0;
  int drawColour = 0;
  int lineMode = 0;  // 0 none yet, 1 chained lines, 2 chained boxes
  int anchorX = 0;
  int anchorY = 0;
  int undoReady = 0;
  int clipReady = 0;
  int clipWidth = 0;
  int clipHeight = 0;
  int paletteLoadMode = 0;  // 0 replace, -1 merge, -13 default palette file
  std::string rawKey;
  std::string commandKey;
  std::vector<std::int32_t> paletteValues;             // 0..maxColour
  std::vector<std::array<std::int16_t, 3>> rgbValues;  // 256-colour mode: 0..255
  std::vector<std::string> fontGlyphs;                 // index 32..126

  // Image buffers (capacities in 8-byte cells fixed at start-up).
  BlockImage screenStore;
  BlockImage undoImage;
  BlockImage clipImage;
  BlockImage gridImage;
  BlockImage zoomImage;
  BlockImage cursorImage;

  // Tables.
  std::array<std::int16_t, 256> colourCounts{};
  std::vector<std::int16_t> colourMap;   // 256-colour mode only
  std::vector<std::int16_t> colourWork;  // 256-colour mode only
  std::vector<std::uint8_t> dacBlock;    // 256-colour mode only: 771 bytes

  ProgressCounters screenFileProgress;  // only SaveScreenFile and LoadScreenFile use it
};

// What every editor procedure works on: the state record and the two services.
struct Editor {
  EditorState& state;
  GraphicsServices& gfx;
  ConsoleServices& con;
};

}  // namespace vellamor
