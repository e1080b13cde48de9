// What the history (core/history.h) costs for the commands people use most: 100
// steps of a box, a fill of a quarter of the screen, a rotation of a square and a
// palette option, in turn, over a drawn picture, in modes 5 (640 x 350, 16 colours)
// and 6 (320 x 200, 256 colours). Only the bookkeeping is timed (History::Note, and
// for Ctrl+Z History::Back with the rows put back on the screen), not the drawing.
//
// Counters: note_us, the mean time of one step's bookkeeping; bytes_per_step, what a
// step holds on average; screen_share, that over the bytes of one whole-screen copy
// (the goal: under 0.1); back_us, one Ctrl+Z.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <random>
#include <vector>

#include "core/history.h"
#include "platform/graphics_services.h"

namespace vellamor {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kSteps = 100;

struct Bench {
  AdapterState adapter;
  GraphicsServices gfx{adapter};
  HistoryColours colours;
  int colourCount = 16;
  std::mt19937 random{21};

  explicit Bench(int screenMode) {
    gfx.SetMode(screenMode);
    colourCount = screenMode == 13 ? 256 : 16;
    colours.paletteValues.resize(static_cast<std::size_t>(colourCount));
    for (int i = 0; i < colourCount; ++i) colours.paletteValues[static_cast<std::size_t>(i)] = i;
    if (screenMode == 13) {
      colours.rgbValues.resize(256);
      for (int i = 0; i < 256; ++i) {
        colours.rgbValues[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(i % 64),
                                                          static_cast<std::uint8_t>(i / 4 % 64),
                                                          static_cast<std::uint8_t>(i / 16)};
      }
    }
    // A picture to work on: boxes and lines of every colour.
    for (int i = 0; i < 1500; ++i) {
      const int x = Below(gfx.Width());
      const int y = Below(gfx.Height());
      gfx.Line(x, y, x + Below(120), y + Below(80), 1 + Below(colourCount - 1),
               i % 2 ? LineKind::kOutlineBox : LineKind::kSegment);
    }
  }

  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }

  // One of the four commands, as its effect on the screen and the colours.
  void Command(int step) {
    const int w = gfx.Width();
    const int h = gfx.Height();
    switch (step % 4) {
      case 0: {  // a box
        const int x = Below(w - 60);
        const int y = Below(h - 40);
        gfx.Line(x, y, x + 20 + Below(40), y + 10 + Below(30), 1 + Below(colourCount - 1),
                 LineKind::kOutlineBox);
        return;
      }
      case 1: {  // a fill of a quarter of the screen, inside a border
        const int x = Below(w / 2);
        const int y = Below(h / 2);
        const int border = 1 + Below(colourCount - 1);
        gfx.Line(x, y, x + w / 2 - 1, y + h / 2 - 1, border, LineKind::kOutlineBox);
        gfx.Line(x + 1, y + 1, x + w / 2 - 2, y + h / 2 - 2, border == 1 ? 2 : 1,
                 LineKind::kFilledBox);
        return;
      }
      case 2: {  // a rotation of a square a quarter of the screen high, by 90 degrees
        const int side = h / 4;
        const int x = Below(w - side);
        const int y = Below(h - side);
        std::vector<int> block(static_cast<std::size_t>(side) * side);
        for (int j = 0; j < side; ++j) {
          for (int i = 0; i < side; ++i) {
            block[static_cast<std::size_t>(j) * side + i] = gfx.ReadPixel(x + i, y + j);
          }
        }
        for (int j = 0; j < side; ++j) {
          for (int i = 0; i < side; ++i) {
            gfx.SetPixel(x + side - 1 - j, y + i, block[static_cast<std::size_t>(j) * side + i]);
          }
        }
        return;
      }
      default:  // a palette option: the colours move round by one
        if (!colours.rgbValues.empty()) {
          std::rotate(colours.rgbValues.begin() + 1, colours.rgbValues.begin() + 2,
                      colours.rgbValues.end());
        }
        std::rotate(colours.paletteValues.begin() + 1, colours.paletteValues.begin() + 2,
                    colours.paletteValues.end());
        return;
    }
  }
};

void BM_HistorySteps(benchmark::State& state) {
  const int screenMode = static_cast<int>(state.range(0));
  double noteSeconds = 0;
  double backSeconds = 0;
  std::size_t bytes = 0;
  std::size_t screenBytes = 0;
  std::int64_t runs = 0;
  std::size_t noted = 0;  // a rotation of a blank square changes nothing
  for (auto _ : state) {
    const double noteBefore = noteSeconds;
    Bench bench(screenMode);
    History history;
    history.Start(bench.adapter, {}, bench.colours);
    for (int step = 0; step < kSteps; ++step) {
      bench.Command(step);
      const auto start = Clock::now();
      history.Note(bench.adapter, {}, bench.colours);
      noteSeconds += std::chrono::duration<double>(Clock::now() - start).count();
    }
    const auto start = Clock::now();
    history.Back();
    bench.gfx.RestoreScreen(history.Picture());
    backSeconds += std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(noteSeconds - noteBefore);
    bytes += history.StepBytes();
    screenBytes = bench.adapter.pixels.size();
    ++runs;
    noted += history.StepsBack() + 1;
  }
  const double steps = static_cast<double>(runs) * kSteps;
  state.counters["note_us"] = noteSeconds / steps * 1e6;
  state.counters["back_us"] = backSeconds / static_cast<double>(runs) * 1e6;
  state.counters["steps_noted"] = static_cast<double>(noted) / static_cast<double>(runs);
  state.counters["bytes_per_step"] = static_cast<double>(bytes) / static_cast<double>(noted);
  state.counters["screen_share"] =
      static_cast<double>(bytes) / static_cast<double>(noted) / static_cast<double>(screenBytes);
}
BENCHMARK(BM_HistorySteps)
    ->Arg(9)
    ->Arg(13)
    ->ArgName("mode")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vellamor
