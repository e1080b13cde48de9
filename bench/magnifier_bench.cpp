// The magnifier's full redraw of the 2,500 enlarged cells from the actual-size copy,
// as after a fill, in the mode with the smallest and the one with the largest cells.
#include <benchmark/benchmark.h>

#include "platform/headless_backend.h"
#include "tests/editor_on_backend.h"
#include "tools/magnifier_view.h"

namespace vellamor {
namespace {

void BM_MagnifierFullRedraw(benchmark::State& bench) {
  HeadlessBackend backend({});
  EditorOnBackend machine(backend, static_cast<int>(bench.range(0)));
  AdapterState& adapter = machine.adapter;
  GraphicsServices& gfx = machine.gfx;
  EditorState& state = machine.state;
  Editor& editor = machine.editor;
  for (int y = 0; y < 50; ++y) {
    for (int x = 0; x < 50; ++x) gfx.SetPixel(x, y, (x * 7 + y * 13) % (state.MaxColour() + 1));
  }
  gfx.Capture(0, 0, 49, 49, state.zoomImage);
  const MagnifierCells cells = MagnifierCellSize(state);
  DrawMagnifierView(editor, cells);
  for (auto _ : bench) {
    DrawAllMagnifiedCells(editor, cells);
    benchmark::DoNotOptimize(adapter.pixels.data());
  }
}
// Digit 3: 320 x 200 with 4 x 3 cells; digit 5: 640 x 350 with 8 x 6 cells.
BENCHMARK(BM_MagnifierFullRedraw)->Arg(3)->Arg(5)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vellamor
