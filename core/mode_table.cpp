/*
 * Holds the fixed facts of the six screen modes in one constant table and finds a row by menu
 * digit or by screen mode number. The rows stand in the order of their digits, which the lookup by
 * digit relies on. What the functions return points into the table, which lives as long as the
 * program.
 */
#include <array>

#include "core/editor_state.h"

namespace vellamor {

namespace {

// Indexed by attribute: attribute 1 starts as 11. SetUpMode writes the same values out for screen
// mode 1, so change both together.
constexpr std::array<std::int32_t, 4> kCga4Start = {0, 11, 13, 15};
constexpr std::array<std::int32_t, 2> kCga2Start = {0, 1};
constexpr std::array<std::int32_t, 16> kEgaStart = {0, 1, 2,  3,  4,  5,  6,  7,
                                                    8, 9, 10, 11, 12, 13, 14, 15};

constexpr std::int32_t kStandardColourBits = 15;
constexpr std::int32_t kEgaColourBits = 63;
constexpr std::int32_t kDacValueBits = 0x3F3F3F;  // red, green, blue of six bits each

// "Resoulution" is the program's own spelling on the mode menu.
constexpr std::array<ModeTableRow, 6> kRows = {{
    {1, "1> CGA Low Resolution (320x200x4 of 16 in EGA)", "CGA 320x200x4/16",
     "320 x 200, 4 colours", 320, 200, 3, 1, ColourClass::kCga4, 2048, kCga4Start, 3, 2,
     kStandardColourBits},
    {2, "2> CGA High Resolution (640x200x2)", "CGA 640x200x2", "640 x 200, 2 colours", 640, 200, 1,
     2, ColourClass::kCga2, 2048, kCga2Start, 1, -1, kStandardColourBits},
    {3, "3> EGA Low Resolution (320x200x16)", "EGA 320x200x16", "320 x 200, 16 colours", 320, 200,
     15, 7, ColourClass::kEga16, 4096, kEgaStart, 15, 4, kStandardColourBits},
    {4, "4> EGA Medium Resolution (640x200x16)", "EGA 640x200x16", "640 x 200, 16 colours", 640,
     200, 15, 8, ColourClass::kEga16, 8192, kEgaStart, 15, 4, kStandardColourBits},
    {5, "5> EGA High Resolution (640x350x16 of 64)", "EGA 640x350x16/64",
     "640 x 350, 16 of 64 colours", 640, 350, 15, 9, ColourClass::kEga64, 16384, kEgaStart, 15, 4,
     kEgaColourBits},
    {6,
     "6> VGA Low Resoulution (320x200x256 of 256k)",
     "VGA 320x200x256/256K",
     "320 x 200, 256 colours",
     320,
     200,
     255,
     13,
     ColourClass::kVga256,
     8192,
     {},
     15,
     4,
     kDacValueBits},
}};

}  // namespace

const std::array<ModeTableRow, 6>& ModeTable() {
  return kRows;
}

// The digit must be 1 to 6; digit 3 reads index 2, the row of screen mode 7.
const ModeTableRow& ModeOfDigit(int digit) {
  return kRows[static_cast<std::size_t>(digit - 1)];
}

// Searches, because the mode numbers have gaps: 13 finds the sixth row, while 3 gives nullptr,
// which the caller has to test for.
const ModeTableRow* ModeOfScreenMode(int fileMode) {
  for (const ModeTableRow& row : kRows) {
    if (row.screenMode == fileMode) return &row;
  }
  return nullptr;
}

}  // namespace vellamor
