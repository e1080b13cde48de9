// AdjustRegionIntensity over the whole 320 x 200 x 256 screen.
#include <benchmark/benchmark.h>

#include "palette/colour_tables.h"
#include "platform/headless_backend.h"
#include "region/region_intensity.h"
#include "tests/editor_on_backend.h"

namespace vellamor {
namespace {

void BM_WholeScreenIntensity(benchmark::State& bench) {
  HeadlessBackend backend({});
  EditorOnBackend machine(backend, 6);
  AdapterState& adapter = machine.adapter;
  GraphicsServices& gfx = machine.gfx;
  EditorState& state = machine.state;
  Editor& editor = machine.editor;
  // 128 colours on the picture, leaving 128 entries free for the shifted ones.
  for (int y = 0; y < 200; ++y) {
    // Since 7 is odd, 128 neighbouring pixels in a row take 128 different values, so every row
    // holds all the colours 0 to 127.
    for (int x = 0; x < 320; ++x) gfx.SetPixel(x, y, (x * 7 + y * 13) & 127);
  }
  for (int c = 0; c < 256; ++c) {
    // The shift binds before the mask: entry 200 gets {8, 50, 0}. The two components together keep
    // all eight bits of c, so no two entries are equal.
    state.rgbValues[static_cast<std::size_t>(c)] = {static_cast<std::uint8_t>(c & 63),
                                                    static_cast<std::uint8_t>(c >> 2 & 63), 0};
  }
  ApplyPalette(editor);
  BlockImage picture(static_cast<std::size_t>(state.Mode().imageCells) + 1);
  gfx.Capture(0, 0, 319, 199, picture);
  // A copy, not a reference, so it keeps the starting palette whatever the timed call does to the
  // state.
  const auto rgbValues = state.rgbValues;
  for (auto _ : bench) {
    AdjustRegionIntensity(editor, 2, {0, 0, 319, 199});
    benchmark::DoNotOptimize(adapter.pixels.data());
    bench.PauseTiming();
    // Picture and palette go back untimed; otherwise later iterations would start from already
    // adjusted colours.
    gfx.Put(0, 0, picture, PutAction::kReplace);
    state.rgbValues = rgbValues;
    ApplyPalette(editor);
    bench.ResumeTiming();
  }
}
BENCHMARK(BM_WholeScreenIntensity)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vellamor
