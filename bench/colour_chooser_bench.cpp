// Opening and closing the colour chooser: the whole-screen capture into screenStore,
// the panel of the mode's layout, and the put that restores the picture. One
// benchmark per ModeTable row; the keyboard answers every poll with Esc.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/backend.h"
#include "tests/editor_on_backend.h"
#include "tools/colour_chooser.h"

namespace vellamor {
namespace {

class EscapeBackend : public Backend {
 public:
  void Present(const AdapterState&) override {}
  std::string PollKey() override { return "\x1b"; }
  std::string WaitKey() override { return "\x1b"; }
  bool ShiftHeld() override { return false; }
  void Tone(double, double) override {}
  void Bell() override {}
};

void BM_OpenAndCloseColourChooser(benchmark::State& bench) {
  EscapeBackend backend;
  EditorOnBackend machine(backend, static_cast<int>(bench.range(0)));
  AdapterState& adapter = machine.adapter;
  GraphicsServices& gfx = machine.gfx;
  EditorState& state = machine.state;
  Editor& editor = machine.editor;
  for (int y = 0; y <= state.MaxY(); ++y) {
    for (int x = 0; x <= state.MaxX(); ++x) {
      gfx.SetPixel(x, y, (x * 7 + y * 13) % (state.MaxColour() + 1));
    }
  }
  for (auto _ : bench) {
    ColourChooser(editor);
    benchmark::DoNotOptimize(adapter.pixels.data());
  }
}
BENCHMARK(BM_OpenAndCloseColourChooser)
    ->ArgName("modeRow")
    ->DenseRange(1, 6)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vellamor
