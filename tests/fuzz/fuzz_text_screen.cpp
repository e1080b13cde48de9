// Loading a text-screen image (the end screen) on the colour text screen. Input: the
// file.
#include "platform/console_services.h"
#include "tests/fuzz/fuzz_support.h"

using namespace vellamor;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path& folder = fuzz::EmptyWorkFolder();
  fuzz::WriteFile(folder / "s.end", std::span(data, size));
  AdapterState adapter;
  GraphicsServices gfx(adapter);
  HeadlessBackend backend({});
  ConsoleServices con(gfx, backend, ConsoleConfig{folder, {}});
  gfx.SetMode(0);
  // Copied after SetMode, so that nothing the mode change does to the text memory counts as a
  // change by the load.
  const auto before = adapter.textMemory;
  try {
    con.LoadTextScreen("s.end", FileOrigin::kUser);
  } catch (const BasicError& error) {
    // A BasicError with another code aborts here, and an exception of another type is not caught
    // at all, so both show as faults.
    fuzz::Require(error.code == error_code::kBadFileMode, "a damaged image is error 54");
    fuzz::Require(adapter.textMemory == before, "a refused image changes nothing");
    return 0;
  }
  for (int row = 0; row < kTextRows; ++row) {
    for (int column = 0; column < kTextColumns; ++column) {
      // Each cell takes two bytes, the first being compared: with 80 columns, row 1, column 2 is
      // at (80 + 2) * 2 = 164.
      fuzz::Require(
          adapter.text.grid[row][column] == adapter.textMemory[(row * kTextColumns + column) * 2],
          "the text grid shows the text memory");
    }
  }
  return 0;
}
