// What a key costs on the whole path the program takes for it: the command, the
// window title's unsaved mark, the headless backend. A long random drawing script
// runs in the runner; in the same run one copy of the screen's bytes is timed, and
// the counter copies_per_key is the cost of a key in screen copies. Two scripts:
// strokes (cursor steps at every step size, dots, one chain of lines) and drawing
// (the same with new chains of lines and boxes and undo, whose undo snapshots copy
// the whole screen).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "app/headless_runner.h"

namespace vellamor {
namespace {

constexpr std::size_t kScriptKeys = 200'000;
constexpr int kCopies = 2'000;

enum class Script { kStrokes = 0, kDrawing = 1 };

// The mode's digit and L (a chain of lines), then keys drawn from the script's pool.
std::string RandomScript(int digit, Script kind, unsigned seed) {
  std::vector<std::string> pool = {"{Up}",    "{Down}",  "{Left}",  "{Right}", "{Up}",   "{Down}",
                                   "{Left}",  "{Right}", "{Up}",    "{Down}",  "{Left}", "{Right}",
                                   "{Up}",    "{Down}",  "{Left}",  "{Right}", "D",      "D",
                                   "{Enter}", "{Enter}", "{Enter}", "+",       "-"};
  if (kind == Script::kDrawing) pool.insert(pool.end(), {"L", "B", "U"});
  std::mt19937 random(seed);
  std::uniform_int_distribution<std::size_t> pick(0, pool.size() - 1);
  std::string script = std::to_string(digit) + "L";
  for (std::size_t i = 2; i < kScriptKeys; ++i) script += pool[pick(random)];
  return script;
}

double SecondsOf(const RunOptions& options) {
  const auto start = std::chrono::steady_clock::now();
  const RunResult result = RunHeadless(options);
  benchmark::DoNotOptimize(result.adapter.pixels.data());
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_DrawingKey(benchmark::State& state) {
  std::string folder = (std::filesystem::temp_directory_path() / "vellamor-bench-XXXXXX").string();
  if (mkdtemp(folder.data()) == nullptr) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const int digit = static_cast<int>(state.range(0));
  const auto kind = static_cast<Script>(state.range(1));
  RunOptions run{folder, VELLAMOR_STAGED_DATA, RandomScript(digit, kind, 18)};
  RunOptions start{folder, VELLAMOR_STAGED_DATA, std::to_string(digit)};
  const RunResult screen = RunHeadless(start);
  std::vector<std::uint8_t> from(screen.adapter.pixels.size(), 1);
  std::vector<std::uint8_t> to(from.size());

  double keySeconds = 0;
  double copySeconds = 0;
  for (auto _ : state) {
    // The start-up is no key's cost.
    keySeconds += SecondsOf(run) - SecondsOf(start);
    const auto copies = std::chrono::steady_clock::now();
    for (int i = 0; i < kCopies; ++i) {
      std::memcpy(to.data(), from.data(), from.size());
      benchmark::ClobberMemory();
    }
    copySeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - copies).count();
  }
  const auto iterations = static_cast<double>(state.iterations());
  const double keyNs = keySeconds * 1e9 / (iterations * (kScriptKeys - 1));
  const double copyNs = copySeconds * 1e9 / (iterations * kCopies);
  state.counters["ns_per_key"] = keyNs;
  state.counters["ns_per_copy"] = copyNs;
  state.counters["copies_per_key"] = keyNs / copyNs;
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}
// Mode 5 (640 x 350, 16 colours) and mode 6 (320 x 200, 256 colours); strokes, drawing.
BENCHMARK(BM_DrawingKey)
    ->ArgNames({"mode", "drawing"})
    ->ArgsProduct({{5, 6}, {0, 1}})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vellamor
