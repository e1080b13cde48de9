// Costly graphics services on full screens: fill, capture plus put, and a long
// drawing text such as the region rotation produces.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "platform/block_image.h"
#include "platform/graphics_services.h"

namespace vellamor {
namespace {

void BM_FillWholeScreen640x350(benchmark::State& state) {
  AdapterState adapter;
  GraphicsServices gfx(adapter);
  gfx.SetMode(9);
  int colour = 1;
  for (auto _ : state) {
    gfx.Fill(320, 175, colour, 15);  // the whole screen, a new colour every time
    colour = colour % 14 + 1;
    benchmark::DoNotOptimize(adapter.pixels.data());
  }
}
BENCHMARK(BM_FillWholeScreen640x350)->Unit(benchmark::kMicrosecond);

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
