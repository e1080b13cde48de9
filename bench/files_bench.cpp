// Saving a whole mode-9 screen file (131,161 bytes) the way the screen saver writes it:
// the header values, then one 8-byte cell at a time, then the close that puts it on disk.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <array>
#include <filesystem>
#include <string>

#include "platform/console_services.h"

namespace vellamor {
namespace {

class NoBackend : public Backend {
 public:
  void Present(const AdapterState&) override {}
  std::string PollKey() override { return ""; }
  std::string WaitKey() override { return ""; }
  bool ShiftHeld() override { return false; }
  void Tone(double, double) override {}
  void Bell() override {}
};

void BM_SaveModeNineScreenFile(benchmark::State& state) {
  std::string folder = (std::filesystem::temp_directory_path() / "vellamor-bench-XXXXXX").string();
  if (mkdtemp(folder.data()) == nullptr) {
    state.SkipWithError("no temporary folder");
    return;
  }
  AdapterState adapter;
  GraphicsServices graphics(adapter);
  NoBackend backend;
  ConsoleServices console(graphics, backend, ConsoleConfig{folder, {}});
  constexpr std::int64_t kCells = 16385;  // imageCells + 1
  constexpr std::int64_t kImageStart = 81;
  std::array<std::uint8_t, 8> cell{1, 2, 3, 4, 5, 6, 7, 8};
  for (auto _ : state) {
    console.OpenBinary("PIC.SCN");
    for (std::int64_t offset = 0; offset < 16; offset += 2) console.WriteAt(offset, 2, offset);
    for (std::int64_t i = 0; i < 16; ++i) console.WriteAt(16 + 4 * i, 4, i);
    for (std::int64_t k = 0; k < kCells; ++k) console.WriteBytesAt(kImageStart + 8 * k, cell);
    console.CloseAll();
  }
  state.SetBytesProcessed(state.iterations() * (kImageStart + 8 * kCells));
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}
BENCHMARK(BM_SaveModeNineScreenFile)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vellamor
