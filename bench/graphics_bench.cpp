// Costly graphics services on full screens: fill, capture plus put, and a long
// drawing text such as the region rotation produces.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/block_image.h"
#include "platform/graphics_services.h"

namespace vellamor {
namespace {

// The fill of the whole 640 x 350 screen, timed against a memset of the same
// 224,000 bytes in the same run: "memsetRatio" is fill time / memset time.
void FillAgainstMemset(benchmark::State& state, AdapterState& adapter, GraphicsServices& gfx, int x,
                       int y, int border) {
  std::vector<std::uint8_t> plain(adapter.pixels.size());
  constexpr int kMemsets = 16;
  std::chrono::duration<double> fillTime{0};
  std::chrono::duration<double> memsetTime{0};
  int colour = 1;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    gfx.Fill(x, y, colour, border);  // a new colour every time
    benchmark::DoNotOptimize(adapter.pixels.data());
    benchmark::ClobberMemory();
    const auto filled = std::chrono::steady_clock::now();
    for (int i = 0; i < kMemsets; ++i) {
      std::memset(plain.data(), colour, plain.size());
      benchmark::DoNotOptimize(plain.data());
      benchmark::ClobberMemory();
    }
    const auto end = std::chrono::steady_clock::now();
    const std::chrono::duration<double> thisFill = filled - start;
    fillTime += thisFill;
    memsetTime += (end - filled) / kMemsets;
    state.SetIterationTime(thisFill.count());
    colour = colour % 14 + 1;
    if (colour == border) colour = colour % 14 + 1;
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters["memsetUs"] = 1e6 * memsetTime.count() / iterations;
  state.counters["memsetRatio"] = fillTime.count() / memsetTime.count();
}

void BM_FillWholeScreen640x350(benchmark::State& state) {
  AdapterState adapter;
  GraphicsServices gfx(adapter);
  gfx.SetMode(9);
  FillAgainstMemset(state, adapter, gfx, 320, 175, 15);
}
BENCHMARK(BM_FillWholeScreen640x350)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The same screen behind a comb of walls in the border colour: one path through
// every column, about 320 turns of the fill.
void BM_FillSerpentine640x350(benchmark::State& state) {
  AdapterState adapter;
  GraphicsServices gfx(adapter);
  gfx.SetMode(9);
  for (int x = 1; x < 640; x += 2) {
    const bool openAtBottom = (x / 2) % 2 == 0;
    gfx.Line(x, openAtBottom ? 0 : 1, x, openAtBottom ? 348 : 349, 15);
  }
  FillAgainstMemset(state, adapter, gfx, 0, 0, 15);
}
BENCHMARK(BM_FillSerpentine640x350)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_CaptureAndPutWholeScreen(benchmark::State& state) {
  const int mode = static_cast<int>(state.range(0));
  AdapterState adapter;
  GraphicsServices gfx(adapter);
  gfx.SetMode(mode);
  std::mt19937 random(1);
  std::uniform_int_distribution<int> value(0, adapter.geometry.maxAttribute);
  for (auto& p : adapter.pixels) p = static_cast<std::uint8_t>(value(random));
  BlockImage image(16385);
  for (auto _ : state) {
    gfx.Capture(0, 0, gfx.Width() - 1, gfx.Height() - 1, image);
    gfx.Put(0, 0, image, PutAction::kReplace);
    benchmark::DoNotOptimize(adapter.pixels.data());
  }
}
BENCHMARK(BM_CaptureAndPutWholeScreen)
    ->ArgName("mode")
    ->Arg(1)
    ->Arg(2)
    ->Arg(7)
    ->Arg(8)
    ->Arg(9)
    ->Arg(13)
    ->Unit(benchmark::kMicrosecond);

// Rows of colour runs as the region rotation encodes them, 100,000 characters.
std::string RunText() {
  std::mt19937 random(2);
  std::uniform_int_distribution<int> length(1, 8);
  std::uniform_int_distribution<int> colour(0, 255);
  std::string text = "bm-150,-90";
  while (text.size() < 100000) {
    int x = 0;
    while (x < 300) {
      const int run = length(random);
      text += "c" + std::to_string(colour(random)) + "r" + std::to_string(run);
      x += run;
    }
    text += "bm-" + std::to_string(x) + ",+1";
  }
  text.resize(100000);
  while (text.back() < '0' || text.back() > '9') text.pop_back();
  return text;
}

void BM_Draw100kCharacters(benchmark::State& state) {
  const std::string text = RunText();
  AdapterState adapter;
  GraphicsServices gfx(adapter);
  gfx.SetMode(13);
  const DrawVariable angle[] = {{"angle", static_cast<int>(state.range(0))}};
  for (auto _ : state) {
    adapter.penX = 160;
    adapter.penY = 100;
    gfx.Draw("ta=angle;", angle);
    gfx.Draw(text);
    benchmark::DoNotOptimize(adapter.pixels.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Draw100kCharacters)->ArgName("angle")->Arg(0)->Arg(30)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vellamor
