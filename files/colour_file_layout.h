// The byte layout of palette files (".PAL") and screen files (".scn"), one reader and
// one writer for both, the editor and the converter alike.
//
// Every field is little-endian two's complement. With C = maxColour + 1 and
// N = imageCells of the file's mode:
//
//   0  int16  screenMode        8  int16  modeChoice (the colour class)
//   2  int16  maxX             10  int16  cursorX
//   4  int16  maxY             12  int16  cursorY
//   6  int16  maxColour        14  int32  imageCells, its upper half then overwritten
//  16  C x int32               paletteValues(0..maxColour)
//  16 + 4C  256 x 3 x int16    red, green, blue of colours 0..255 (mode 13 only)
//
// A palette file ends there, at P (ColourDataEnd). A screen file goes on with one gap
// byte that is neither written nor read, then the whole-screen image buffer of
// (N + 1) x 8 bytes from P + 1: the BlockImage of the whole screen in the adapter's
// capture layout, followed by whatever the rest of the buffer held.
//
// Reading checks the whole file before anything is taken from it: the decoders
// return complete tables or throw, so a caller never applies half a file. Every
// value is reduced as the adapter takes it (a palette register keeps the bits of the
// mode's palette, a DAC component its low six bits), so nothing downstream sees a
// value outside its range.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/editor_state.h"
#include "platform/dac_value.h"

namespace vellamor {

// The colour tables of one mode as a file holds them.
struct ColourTables {
  std::vector<std::int32_t> paletteValues;  // maxColour + 1 entries
  std::vector<Rgb6> rgbValues;              // 256 in mode 13, else none
};

// Where the colour data of the mode ends (P): the size of its palette files.
std::size_t ColourDataEnd(const ModeTableRow& mode);
// Where the image block of the mode's screen files starts (P + 1).
std::size_t ImageBlockStart(const ModeTableRow& mode);
// The size of the mode's screen files: P + 1 + 8 (N + 1).
std::size_t ScreenFileSize(const ModeTableRow& mode);
// The size of the mode's whole-screen image buffers: 8 (N + 1).
std::size_t ImageBlockSize(const ModeTableRow& mode);

// The header, the colour data and (for a screen file) the gap byte and image block.
std::vector<std::uint8_t> EncodePaletteFile(const ModeTableRow& mode, int cursorX, int cursorY,
                                            const ColourTables& tables);
std::vector<std::uint8_t> EncodeScreenFile(const ModeTableRow& mode, int cursorX, int cursorY,
                                           const ColourTables& tables,
                                           std::span<const std::uint8_t> imageBlock);

// The screenMode field of a file; error 62 for a file shorter than the field.
int FileScreenMode(std::span<const std::uint8_t> bytes);

// The colour tables of a file of the given mode, values reduced to the adapter's
// range. Error 62 (input past end) for a file shorter than the colour data.
ColourTables DecodeColourTables(std::span<const std::uint8_t> bytes, const ModeTableRow& mode);

struct ScreenFileContent {
  int cursorX = 0;  // as stored; the caller keeps it on the screen
  int cursorY = 0;
  ColourTables tables;
  std::span<const std::uint8_t> imageBlock;  // ImageBlockSize bytes within the file
};

// A whole screen file of the given mode. Error 62 for a file shorter than its mode's
// layout; error 5 when the image block does not start with the header of a
// whole-screen capture of the mode (a damaged picture). A longer file is read up to
// its layout's end.
ScreenFileContent DecodeScreenFile(std::span<const std::uint8_t> bytes, const ModeTableRow& mode);

// A PaletteValue of the mode as the adapter takes it.
std::int32_t ReducedPaletteValue(const ModeTableRow& mode, std::int64_t value);

}  // namespace vellamor
