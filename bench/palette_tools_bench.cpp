// Each palette tools option on a 320 x 200 picture of random colours, followed by the
// menu redraw that the user waits for after the key.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "palette/colour_tables.h"
#include "palette/palette_entries.h"
#include "palette/palette_joining.h"
#include "palette/palette_packing.h"
#include "palette/palette_tools_menu.h"
#include "platform/headless_backend.h"
#include "tests/editor_on_backend.h"

namespace vellamor {
namespace {

// Mode 13 with random components in every entry and random pixels over the entries
// from firstUsed to 255, kept so that every iteration starts from the same state.
class RandomPicture {
 public:
  explicit RandomPicture(int firstUsed) : backend({}), machine(backend, 6) {
    EditorState& s = machine.state;
    std::mt19937 random(1987);
    std::uniform_int_distribution<int> component(0, 63);
    std::uniform_int_distribution<int> colour(firstUsed, 255);
    for (auto& rgb : s.rgbValues) {
      for (auto& value : rgb) value = static_cast<std::uint8_t>(component(random));
    }
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < 320; ++x) machine.gfx.SetPixel(x, y, colour(random));
    }
    picture = BlockImage(static_cast<std::size_t>(s.Mode().imageCells) + 1);
    machine.gfx.Capture(0, 0, 319, 199, picture);
    rgbValues = s.rgbValues;
    Restore();
  }

  // The picture on the screen and in screenStore, the palette as it started, and the
  // menu shown, as the palette tools have it when a key arrives.
  void Restore() {
    EditorState& s = machine.state;
    s.rgbValues = rgbValues;
    ApplyPalette(machine.editor);
    s.screenStore = picture;
    stay = PaletteToolsStay{};
    DrawPaletteToolsMenu(machine.editor, stay);
  }

  Editor& editor() { return machine.editor; }

  HeadlessBackend backend;
  EditorOnBackend machine;
  BlockImage picture;
  std::vector<Rgb6> rgbValues;
  PaletteToolsStay stay;
};

// Runs option, then the menu redraw, once per iteration from the same start.
template <typename Option>
void RunOption(benchmark::State& bench, RandomPicture& p, Option option) {
  for (auto _ : bench) {
    option();
    DrawPaletteToolsMenu(p.editor(), p.stay);
    benchmark::DoNotOptimize(p.machine.adapter.pixels.data());
    bench.PauseTiming();
    p.Restore();
    bench.ResumeTiming();
  }
}

void BM_MenuRedraw(benchmark::State& bench) {
  RandomPicture p(0);
  for (auto _ : bench) {
    DrawPaletteToolsMenu(p.editor(), p.stay);
    benchmark::DoNotOptimize(p.machine.adapter.pixels.data());
  }
}
BENCHMARK(BM_MenuRedraw)->Unit(benchmark::kMicrosecond);

void BM_A_EliminateUnused(benchmark::State& bench) {
  RandomPicture p(0);
  RunOption(bench, p, [&] { EliminateUnusedColours(p.editor()); });
}
BENCHMARK(BM_A_EliminateUnused)->Unit(benchmark::kMicrosecond);

void BM_B_CompressPalette(benchmark::State& bench) {
  RandomPicture p(0);
  RunOption(bench, p, [&] { CompressPalette(p.editor()); });
}
BENCHMARK(BM_B_CompressPalette)->Unit(benchmark::kMicrosecond);

void BM_B_CompressPaletteWithGaps(benchmark::State& bench) {
  RandomPicture p(100);  // 156 colours, every one of them moves
  RunOption(bench, p, [&] { CompressPalette(p.editor()); });
}
BENCHMARK(BM_B_CompressPaletteWithGaps)->Unit(benchmark::kMicrosecond);

void BM_C_CombineSimilar(benchmark::State& bench) {
  RandomPicture p(0);
  const auto range = static_cast<int>(bench.range(0));
  RunOption(bench, p, [&] { CombineSimilarColours(p.editor(), range); });
}
BENCHMARK(BM_C_CombineSimilar)->Arg(0)->Arg(8)->Arg(63)->Unit(benchmark::kMicrosecond);

void BM_D_EliminateRare(benchmark::State& bench) {
  RandomPicture p(0);
  const auto limit = static_cast<int>(bench.range(0));
  RunOption(bench, p, [&] { EliminateRareColours(p.editor(), limit); });
}
// About 250 pixels a colour: a limit of 250 folds about half of them, 32767 all.
BENCHMARK(BM_D_EliminateRare)->Arg(250)->Arg(32767)->Unit(benchmark::kMicrosecond);

void BM_E_CountColoursUsed(benchmark::State& bench) {
  RandomPicture p(0);
  RunOption(bench, p, [&] {
    CountAndShowPalette(p.editor());
    p.stay.coloursUsed = ColoursInUse(p.machine.state);
  });
}
BENCHMARK(BM_E_CountColoursUsed)->Unit(benchmark::kMicrosecond);

void BM_F_RemapToNewPosition(benchmark::State& bench) {
  // With all 256 colours in use no start fits: 254 colours (entries 2 to 255), each
  // moved one entry down by a start of 1.
  RandomPicture p(2);
  RunOption(bench, p, [&] { RemapToNewPosition(p.editor(), p.stay, 1); });
}
BENCHMARK(BM_F_RemapToNewPosition)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vellamor
