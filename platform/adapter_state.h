// The state of the emulated video adapter: what the hardware kept.
//
// One attribute byte per pixel, the palette registers (attribute -> colour value),
// the 256 DAC entries of 6-bit red, green and blue, the 80 x 25 text memory, the
// text cursor and window of the console, and the graphics pen with DRAW's scale,
// turn angle and colour. Attributes become RGB only when a backend presents.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "platform/dac_value.h"

namespace vellamor {

inline constexpr int kTextColumns = 80;
inline constexpr int kTextRows = 25;
inline constexpr int kTextMemoryBytes = kTextColumns * kTextRows * 2;  // 4000

// What a palette register value means in a mode.
enum class PaletteMeaning {
  kStandardColour,  // one of the 16 standard colours, 0..15 (modes 1, 2, 7 and 8)
  kEgaColour,       // an EGA 6-bit value, bits rgbRGB, 0..63 (modes 0 and 9)
  kDac,             // none: the attribute's own DAC entry gives its colour (mode 13)
};

// The fixed facts of one screen mode.
struct ModeGeometry {
  int mode = 0;
  int width = 0;         // pixels (text mode: 640, the rendered width)
  int height = 0;        // pixels (text mode: 400)
  int maxAttribute = 0;  // highest attribute: 15 in text mode
  int bitsPerPixelPerPlane = 0;
  int planes = 0;
  int textColumns = 80;  // 40 on 320-wide screens
  int cellHeight = 8;    // glyph height on graphics screens: 8, or 14 at 350 lines
  bool graphics = false;
  PaletteMeaning paletteMeaning = PaletteMeaning::kStandardColour;
};

// Returns the geometry of mode 0, 1, 2, 7, 8, 9 or 13, or nullptr for any other number.
const ModeGeometry* FindModeGeometry(int mode);

// A colour as the mode draws it: an attribute above the mode's range becomes its
// highest attribute (5 draws as 3 in the 4-colour mode), as BASIC clamps colours.
inline int ClampAttribute(const ModeGeometry& geometry, int attribute) {
  return std::clamp(attribute, 0, geometry.maxAttribute);
}

// The console's text cursor and window; kept with the adapter because a change
// of screen mode resets them, as the BIOS did.
struct TextState {
  int row = 1;     // 1..25
  int column = 1;  // 1..textColumns
  // The last printed character filled the row's last column; as with BASIC's PRINT,
  // the cursor goes on to the next row only when more text or a line end follows.
  bool wrapPending = false;
  int areaTop = 1;  // text window (scrolling area), rows inclusive
  int areaBottom = kTextRows;
  int foreground = 7;  // 0..15 (0..31 in text mode: 16..31 blink)
  int background = 0;  // 0..15
  // Characters as last written, on text and graphics screens alike (code page 437).
  std::array<std::array<std::uint8_t, kTextColumns>, kTextRows> grid{};
};

struct AdapterState {
  int mode = 0;
  ModeGeometry geometry{};           // of the current mode
  std::vector<std::uint8_t> pixels;  // width x height attributes, row by row (graphics)
  std::array<std::uint32_t, 16> paletteRegisters{};  // attribute -> colour value (not mode 13)
  std::array<Rgb6, 256> dac{};
  std::array<std::uint8_t, kTextMemoryBytes> textMemory{};  // character, attribute pairs
  TextState text{};
  // Graphics pen (the last point referenced) and the drawing language's state.
  int penX = 0;
  int penY = 0;
  int drawScale = 4;              // 4 = one pixel per step
  int drawAngle = 0;              // turn angle in degrees, -360..360
  int penColour = 15;             // colour of DRAW's lines; set by C and by graphics statements
  std::uint64_t frameSerial = 0;  // bumped by every change that a backend must present
  // One a pixel row (graphics screens): the frameSerial of the last change to the
  // row's pixels. While a row's serial is the one a reader noted, so are its pixels.
  std::vector<std::uint64_t> rowSerials;
};

// The change records. Every change a backend must present bumps frameSerial; every
// write to the pixels also stamps the rows it may have changed, so that a reader
// can find the rows changed since it last looked instead of going over the screen.

// A change outside the pixels: the palette, the DAC, the text memory.
inline void NoteChange(AdapterState& adapter) {
  ++adapter.frameSerial;
}

// A change of pixel rows first..last (clipped to the screen; none when first > last).
inline void NotePixelRows(AdapterState& adapter, long long first, long long last) {
  ++adapter.frameSerial;
  const std::size_t rows = adapter.geometry.graphics
                               ? static_cast<std::size_t>(std::max(adapter.geometry.height, 0))
                               : 0;
  if (adapter.rowSerials.size() != rows) {
    adapter.rowSerials.assign(rows, adapter.frameSerial);  // a new screen: every row changed
    return;
  }
  first = std::max(first, 0LL);
  last = std::min(last, static_cast<long long>(rows) - 1);
  for (long long row = first; row <= last; ++row) {
    adapter.rowSerials[static_cast<std::size_t>(row)] = adapter.frameSerial;
  }
}

// A change that may have touched any pixel.
inline void NoteAllPixels(AdapterState& adapter) {
  NotePixelRows(adapter, 0, adapter.geometry.height - 1LL);
}

}  // namespace vellamor
