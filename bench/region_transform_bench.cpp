// Rotating and scaling large regions, prompts included (the answers are typed by a
// backend that repeats them for every iteration).
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "app/startup.h"
#include "platform/backend.h"
#include "region/rotate_region.h"
#include "region/scale_region.h"
#include "tests/editor_on_backend.h"

namespace vellamor {
namespace {

// Types the same answers over and over, one key per wait.
class RepeatingKeys : public Backend {
 public:
  explicit RepeatingKeys(std::string keys) : keys_(std::move(keys)) {}
  void Present(const AdapterState&) override {}
  std::string PollKey() override { return WaitKey(); }
  std::string WaitKey() override {
    const char key = keys_[next_];
    next_ = (next_ + 1) % keys_.size();
    return std::string(1, key);
  }
  bool ShiftHeld() override { return false; }
  void Tone(double, double) override {}
  void Bell() override {}

 private:
  std::string keys_;
  std::size_t next_ = 0;
};

struct Machine {
  explicit Machine(std::string keys) : backend(std::move(keys)), m(backend, 6) {
    std::mt19937 random(1);
    std::uniform_int_distribution<int> colour(0, 255);
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < 320; ++x) m.gfx.SetPixel(x, y, colour(random));
    }
    picture = m.adapter.pixels;
  }
  RepeatingKeys backend;
  EditorOnBackend m;
  GraphicsServices& gfx = m.gfx;
  AdapterState& adapter = m.adapter;
  Editor& editor = m.editor;
  std::vector<std::uint8_t> picture;
};

// The whole screen of random colours: about one run per pixel, some 350,000
// characters of drawing text. The argument is the angle typed.
void BM_RotateWholeScreen320x200(benchmark::State& bench) {
  Machine m(std::to_string(bench.range(0)) + "\r");
  for (auto _ : bench) {
    bench.PauseTiming();
    m.adapter.pixels = m.picture;
    bench.ResumeTiming();
    RotateArea(m.editor, {0, 0, 319, 199});
    benchmark::DoNotOptimize(m.adapter.pixels.data());
  }
}
BENCHMARK(BM_RotateWholeScreen320x200)->Arg(0)->Arg(45)->Arg(90)->Unit(benchmark::kMillisecond);

// A 160 x 100 region by 2 and 2: 16,000 boxes of 3 x 3 pixels.
void BM_Scale160x100ByTwo(benchmark::State& bench) {
  Machine m("2\r2\r");
  for (auto _ : bench) {
    bench.PauseTiming();
    m.adapter.pixels = m.picture;
    bench.ResumeTiming();
    ScaleArea(m.editor, {80, 50, 239, 149});
    benchmark::DoNotOptimize(m.adapter.pixels.data());
  }
}
BENCHMARK(BM_Scale160x100ByTwo)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vellamor
