// CountColours plus RemapPicture over the 320 x 200 x 256 screen.
#include <benchmark/benchmark.h>

#include "palette/colour_tables.h"
#include "platform/headless_backend.h"
#include "tests/editor_on_backend.h"

namespace vellamor {
namespace {

void BM_CountColoursAndRemap(benchmark::State& bench) {
  HeadlessBackend backend({});
  EditorOnBackend machine(backend, 6);
  AdapterState& adapter = machine.adapter;
  GraphicsServices& gfx = machine.gfx;
  EditorState& state = machine.state;
  Editor& editor = machine.editor;
  for (int y = 0; y < 200; ++y) {
    // 7 is odd, so any 256 neighbouring pixels of a row take all 256 colours once.
    for (int x = 0; x < 320; ++x) gfx.SetPixel(x, y, (x * 7 + y * 13) & 255);
  }
  gfx.Capture(0, 0, 319, 199, state.screenStore);
  // The mirrored map moves every colour, 0 to 255 and 100 to 155, and leaves none in place, since
  // no whole c equals 255 - c.
  for (int c = 0; c < 256; ++c)
    state.colourMap[static_cast<std::size_t>(c)] = static_cast<std::int16_t>(255 - c);
  for (auto _ : bench) {
    CountColours(editor);
    RemapPicture(editor);
    benchmark::DoNotOptimize(adapter.pixels.data());
  }
}
BENCHMARK(BM_CountColoursAndRemap)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vellamor
