// The fixed facts of the screen modes the adapter offers.
#include <array>

#include "platform/adapter_state.h"

namespace vellamor {

namespace {

constexpr PaletteMeaning kStandard = PaletteMeaning::kStandardColour;
constexpr PaletteMeaning kEga = PaletteMeaning::kEgaColour;
constexpr PaletteMeaning kDac = PaletteMeaning::kDac;

// mode, width, height, maxAttribute, bits per pixel per plane, planes, text columns,
// cell height, graphics, palette meaning. The text screen is 640 x 400 as rendered,
// 25 rows of 16.
constexpr std::array<ModeGeometry, 7> kModes{{
    {0, 640, 400, 15, 0, 0, 80, 16, false, kEga},
    {1, 320, 200, 3, 2, 1, 40, 8, true, kStandard},
    {2, 640, 200, 1, 1, 1, 80, 8, true, kStandard},
    {7, 320, 200, 15, 1, 4, 40, 8, true, kStandard},
    {8, 640, 200, 15, 1, 4, 80, 8, true, kStandard},
    {9, 640, 350, 15, 1, 4, 80, 14, true, kEga},
    {13, 320, 200, 255, 8, 1, 40, 8, true, kDac},
}};

}  // namespace

const ModeGeometry* FindModeGeometry(int mode) {
  for (const ModeGeometry& geometry : kModes) {
    if (geometry.mode == mode) return &geometry;
  }
  return nullptr;
}

}  // namespace vellamor
