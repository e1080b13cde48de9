// A BASIC program that shows a picture in the mode it was drawn in, and the memory
// images it loads, for GW-BASIC, PC-BASIC and QBasic alike.
//
// The program (CR LF lines, line numbers 10, 20, ...):
//   10 REM PIC.SCN -- made by vellamor-convert; shows the picture in SCREEN n
//   20 SCREEN n
//   30 PALETTE i,v : ...        one for each attribute whose palette value is set
//                                (the 256-colour mode: every attribute, with
//                                v = red + 256 * green + 65536 * blue, six bits each)
//   40 DEF SEG=&HB800 or &HA000
//   50 BLOAD "PIC0.BSV",0       CGA modes and the 256-colour mode: one image;
//                                EGA modes: OUT &H3C4,2:OUT &H3C5,mask before each of
//                                the four planes, then the mask back to 15
//   .. DEF SEG
//   .. WHILE INKEY$="":WEND     wait for a key
//   .. SCREEN 0:WIDTH 80
//   .. END
//
// Memory images (BSAVE files): 0xFD, segment, offset 0, length (little-endian words),
// then the bytes of video memory.
//   modes 1, 2 (SCREEN 1, 2) at &HB800, 16384 bytes: row y at (y AND 1) * &H2000 +
//     (y \ 2) * 80, the leftmost pixel in the high bits (2 bits a pixel in SCREEN 1,
//     1 bit in SCREEN 2)
//   modes 3, 4, 5 (SCREEN 7, 8, 9) at &HA000, one image per plane: plane k holds bit
//     k of each attribute, width / 8 bytes a row, the leftmost pixel in bit 7
//   mode 6 (SCREEN 13) at &HA000, 64000 bytes, one a pixel
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "convert/conversions.h"
#include "core/editor_state.h"

namespace vellamor {

// What the program does once the picture is on the screen.
enum class BasicEnding {
  kWaitForKey,  // wait for a key, then back to the text screen
  kSaveMemory,  // save the video memory to <stem>S0.BSV ... with BSAVE and leave BASIC
};

struct BasicProgram {
  std::string text;                               // the program, CR LF lines
  std::vector<std::vector<std::uint8_t>> images;  // <stem>0.BSV, <stem>1.BSV, ...
};

// The program for the picture and its memory images; pictureName goes into the
// comment line, imageStem names the images ("PIC" for PIC0.BSV). ConvertError when
// the stem cannot stand in a BASIC string.
BasicProgram MakeBasicProgram(const ScreenPicture& picture, std::string_view pictureName,
                              std::string_view imageStem,
                              BasicEnding ending = BasicEnding::kWaitForKey);

// The name of image k of a stem: "PIC" and 0 give "PIC0.BSV".
std::string BasicImageName(std::string_view imageStem, std::size_t k);

// The adapter's video memory of the picture: one block for the CGA modes and the
// 256-colour mode, the four planes for the EGA modes.
std::vector<std::vector<std::uint8_t>> VideoMemoryOfPicture(
    const ModeTableRow& mode, std::span<const std::uint8_t> attributes);
// The attributes of video memory laid out as VideoMemoryOfPicture does (blocks shorter
// than the layout needs read as 0).
std::vector<std::uint8_t> PictureOfVideoMemory(const ModeTableRow& mode,
                                               std::span<const std::vector<std::uint8_t>> memory);

// The segment of the mode's video memory: &HB800 for the CGA modes, else &HA000.
std::uint16_t VideoSegment(const ModeTableRow& mode);

// A BSAVE file of bytes loaded at segment:offset.
std::vector<std::uint8_t> BsaveImage(std::uint16_t segment, std::uint16_t offset,
                                     std::span<const std::uint8_t> bytes);
// The bytes of a BSAVE file (a trailing end-of-file byte past the length is allowed);
// ConvertError when the header is not one.
std::vector<std::uint8_t> BsaveBytes(std::span<const std::uint8_t> file);

}  // namespace vellamor
