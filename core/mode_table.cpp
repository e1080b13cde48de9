#include "core/editor_state.h"

namespace vellamor {

const std::array<ModeTableRow, 6>& ModeTable() {
  static const std::array<ModeTableRow, 6> kRows = {{
      {1, "1> CGA Low Resolution (320x200x4 of 16 in EGA)", 320, 200, 3, 1, 1, 2048},
      {2, "2> CGA High Resolution (640x200x2)", 640, 200, 1, 2, 2, 2048},
      {3, "3> EGA Low Resolution (320x200x16)", 320, 200, 15, 7, 3, 4096},
      {4, "4> EGA Medium Resolution (640x200x16)", 640, 200, 15, 8, 3, 8192},
      {5, "5> EGA High Resolution (640x350x16 of 64)", 640, 350, 15, 9, 4, 16384},
      {6, "6> VGA Low Resoulution (320x200x256 of 256k)", 320, 200, 255, 13, 6, 8192},
  }};
  return kRows;
}

}  // namespace vellamor
