// The fixed facts of the screen modes the adapter offers.
#include <array>

#include "platform/adapter_state.h"

namespace vellamor {

namespace {

// mode, width, height, maxAttribute, bits per pixel per plane, planes, text columns,
// cell height, graphics. The text screen is 640 x 400 as rendered, 25 rows of 16.
constexpr std::array<ModeGeometry, 7> kModes{{
    {0, 640, 400, 15, 0, 0, 80, 16, false},
    {1, 320, 200, 3, 2, 1, 40, 8, true},
    {2, 640, 200, 1, 1, 1, 80, 8, true},
    {7, 320, 200, 15, 1, 4, 40, 8, true},
    {8, 640, 200, 15, 1, 4, 80, 8, true},
    {9, 640, 350, 15, 1, 4, 80, 14, true},
    {13, 320, 200, 255, 8, 1, 40, 8, true},
}};

}  // namespace

const ModeGeometry* FindModeGeometry(int mode) {
  for (const ModeGeometry& geometry : kModes) {
    if (geometry.mode == mode) return &geometry;
  }
  return nullptr;
}

}  // namespace vellamor
