// Turning one adapter frame into RGB, as a backend does at every present. The
// target is well under 1 ms for the 640 x 350 screen.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/graphics_services.h"
#include "platform/palette_tables.h"
#include "platform/render_rgb.h"

namespace vellamor {
namespace {

// The mode is set first because the geometry and the size of the pixel store are read from the
// adapter afterwards. Filling both stores and allocating the frame stay outside the timed loop, so
// the figure is RenderRgb's alone.
void RenderMode(benchmark::State& state, int mode) {
  AdapterState adapter;
  GraphicsServices graphics(adapter);
  graphics.SetMode(mode);
  const std::size_t count = static_cast<std::size_t>(adapter.geometry.width) *
                            static_cast<std::size_t>(adapter.geometry.height);
  for (std::size_t i = 0; i < adapter.pixels.size(); ++i) {
    // The remainder keeps each value within the mode's attributes: with a maxAttribute of 15,
    // pixel 640 gets (4480 + 1) % 16 = 1.
    adapter.pixels[i] =
        static_cast<std::uint8_t>((i * 7 + i / 640) % (adapter.geometry.maxAttribute + 1));
  }
  // Bytes are written in pairs, so the size must be even.
  for (std::size_t i = 0; i < adapter.textMemory.size(); i += 2) {
    adapter.textMemory[i] = static_cast<std::uint8_t>(i / 2);
    adapter.textMemory[i + 1] = static_cast<std::uint8_t>(i / 3);
  }
  std::vector<std::uint32_t> frame(count);
  for (auto _ : state) {
    RenderRgb(adapter, frame.data());
    // Together these two calls keep the compiler from dropping a frame that nothing reads.
    benchmark::DoNotOptimize(frame.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(count));
}

void BM_RenderRgb640x350(benchmark::State& state) {
  RenderMode(state, 9);
}
void BM_RenderRgb320x200x256(benchmark::State& state) {
  RenderMode(state, 13);
}
void BM_RenderRgbTextScreen(benchmark::State& state) {
  RenderMode(state, 0);
}

BENCHMARK(BM_RenderRgb640x350)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderRgb320x200x256)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderRgbTextScreen)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vellamor
