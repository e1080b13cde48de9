// Saving and loading a whole screen file of the 640 x 350 mode (start-up choice 5,
// graphics mode 9: 131,161 bytes) through the screen
// file procedures, prompt, progress figure and the close to disk included.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/startup.h"
#include "files/screen_files.h"
#include "platform/backend.h"

namespace vellamor {
namespace {

// Types the same file name at every prompt.
class NameTyper : public Backend {
 public:
  void Present(const AdapterState&) override {}
  std::string PollKey() override { return WaitKey(); }
  // Hands out P, I, C, Enter and starts again. The position carries over between prompts, so a
  // prompt that took more or fewer than four keys would shift the name typed at the next one.
  // PollKey uses up a key too.
  std::string WaitKey() override {
    const char c = kKeys[next_];
    // sizeof counts the closing NUL, hence 5 - 1 = 4 keys.
    next_ = (next_ + 1) % (sizeof kKeys - 1);
    return std::string(1, c);
  }
  bool ShiftHeld() override { return false; }
  void Tone(double, double) override {}
  void Bell() override {}

 private:
  static constexpr char kKeys[] = "PIC\r";
  std::size_t next_ = 0;
};

class ScreenFileBench : public benchmark::Fixture {
 public:
  // Ends with a save, so that the loading benchmark finds a file in its fresh folder.
  void SetUp(benchmark::State& bench) override {
    folder_ = (std::filesystem::temp_directory_path() / "vellamor-bench-XXXXXX").string();
    if (mkdtemp(folder_.data()) == nullptr) {
      // Once the run is marked as skipped the timed loop makes no pass, so the empty pointers are
      // not followed.
      bench.SkipWithError("no temporary folder");
      return;
    }
    con_ = std::make_unique<ConsoleServices>(gfx_, backend_, ConsoleConfig{folder_, {}});
    editor_ = std::make_unique<Editor>(Editor{state_, gfx_, *con_});
    SetUpMode(*editor_, ModeTable()[4]);
    for (int y = 0; y < 350; ++y) {
      for (int x = 0; x < 640; ++x) gfx_.SetPixel(x, y, (x / 7 + y / 5) & 15);
    }
    // Captured while the mode it was drawn in is still set.
    gfx_.Capture(0, 0, 639, 349, state_.screenStore);
    gfx_.SetMode(0);
    SaveScreenFile(*editor_);
  }
  void TearDown(benchmark::State&) override {
    // The editor was built on the console, so it goes first.
    editor_.reset();
    con_.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }

 protected:
  Editor& TheEditor() { return *editor_; }
  ConsoleServices& Con() { return *con_; }

 private:
  std::string folder_;
  NameTyper backend_;
  AdapterState adapter_;
  // Declared after adapter_, which must exist before this is built on it.
  GraphicsServices gfx_{adapter_};
  EditorState state_;
  std::unique_ptr<ConsoleServices> con_;
  std::unique_ptr<Editor> editor_;
};

BENCHMARK_DEFINE_F(ScreenFileBench, SaveModeNine)(benchmark::State& bench) {
  for (auto _ : bench) {
    // Each pass puts the cursor back, so the prompt starts at the same place every time.
    Con().Locate(13, 1);
    SaveScreenFile(TheEditor());
  }
  bench.SetBytesProcessed(bench.iterations() * 131161);
}
BENCHMARK_REGISTER_F(ScreenFileBench, SaveModeNine)->Unit(benchmark::kMillisecond);

BENCHMARK_DEFINE_F(ScreenFileBench, LoadModeNine)(benchmark::State& bench) {
  for (auto _ : bench) {
    Con().Locate(13, 1);
    LoadScreenFile(TheEditor());
  }
  bench.SetBytesProcessed(bench.iterations() * 131161);
}
BENCHMARK_REGISTER_F(ScreenFileBench, LoadModeNine)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vellamor
