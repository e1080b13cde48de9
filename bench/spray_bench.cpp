// F3 over the whole 320 x 200 screen: the selection (six corner moves) and 6,400 dots.
#include <benchmark/benchmark.h>

#include <string>

#include "app/drawing_commands.h"
#include "platform/headless_backend.h"
#include "tests/editor_on_backend.h"

namespace vellamor {
namespace {

void BM_SprayWholeScreen(benchmark::State& bench) {
  // Each spray selects (0, 0)-(319, 199): the first corner to the top left, the second
  // to the bottom right, at step 100.
  const std::string selection = "{Space}+{Up*2}{Left*2}{Space}{Down*2}{Right*2}{Enter}";
  std::string script;
  constexpr int kSprays = 2000;
  script.reserve(selection.size() * kSprays);
  for (int i = 0; i < kSprays; ++i) script += selection;
  HeadlessBackend backend(ParseKeyScript(script));
  EditorOnBackend machine(backend, 3);
  AdapterState& adapter = machine.adapter;
  Editor& editor = machine.editor;
  for (auto _ : bench) {
    if (backend.KeysLeft() == 0) {
      bench.SkipWithError("key script used up");
      break;
    }
    SprayCommand(editor);
    benchmark::DoNotOptimize(adapter.pixels.data());
  }
}
// A fixed count, so that the key script always suffices.
BENCHMARK(BM_SprayWholeScreen)->Iterations(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vellamor
