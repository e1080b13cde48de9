// The drawing language in every adapter mode, from any pen position, scale, turn
// angle and colour, with two variables. Input: mode, scale, angle (2 bytes), colour,
// pen x and y (2 bytes each), the variables' values (2 bytes each), then the text.
#include <cstring>

#include "platform/errors.h"
#include "platform/graphics_services.h"
#include "tests/fuzz/fuzz_support.h"

using namespace vellamor;

namespace {

constexpr int kModes[] = {0, 1, 2, 7, 8, 9, 13};
constexpr std::size_t kHeaderBytes = 13;

int Int16At(const std::uint8_t* bytes) {
  return static_cast<std::int16_t>(bytes[0] | (bytes[1] << 8));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < kHeaderBytes) return 0;
  AdapterState adapter;
  GraphicsServices gfx(adapter);
  gfx.SetMode(kModes[data[0] % std::size(kModes)]);
  adapter.drawScale = 1 + data[1] % 255;
  adapter.drawAngle = Int16At(data + 2) % 361;
  adapter.penColour = data[4];
  adapter.penX = Int16At(data + 5);
  adapter.penY = Int16At(data + 7);
  const DrawVariable variables[] = {{"x", Int16At(data + 9)}, {"y", Int16At(data + 11)}};
  const std::string_view text(reinterpret_cast<const char*>(data + kHeaderBytes),
                              size - kHeaderBytes);
  try {
    gfx.Draw(text, variables);
  } catch (const BasicError& error) {
    fuzz::Require(error.code == error_code::kIllegalFunctionCall ||
                      error.code == error_code::kOutOfStringSpace,
                  "the drawing language fails only with errors 5 and 14");
  }
  fuzz::Require(adapter.pixels.size() == static_cast<std::size_t>(adapter.geometry.width) *
                                             adapter.geometry.height ||
                    !adapter.geometry.graphics,
                "the screen keeps its size");
  for (const std::uint8_t pixel : adapter.pixels) {
    fuzz::Require(pixel <= adapter.geometry.maxAttribute, "pixel of the mode's colours");
  }
  fuzz::Require(adapter.drawScale >= 1 && adapter.drawScale <= 255, "scale 1..255");
  fuzz::Require(adapter.drawAngle >= -360 && adapter.drawAngle <= 360, "angle -360..360");
  return 0;
}
