// Reading a shipped font file and drawing an 80-character line with it at scale 4
// on the 640 x 350 screen, as the text tool does after its prompts.
#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "platform/headless_backend.h"
#include "tests/editor_on_backend.h"
#include "text/font_file.h"
#include "text/text_tool.h"

namespace vellamor {
namespace {

constexpr std::array<const char*, 8> kFonts = {"ROMAN",  "SCRIPT", "GOTHIC", "SERIF",
                                               "ITALIC", "FUTURA", "SMALL",  "SYSTEM"};

void BM_ReadFontAndDrawALine(benchmark::State& bench) {
  const char* font = kFonts[static_cast<std::size_t>(bench.range(0))];
  bench.SetLabel(font);
  HeadlessBackend backend({});
  EditorOnBackend machine(backend, 5, VELLAMOR_STAGED_DATA, VELLAMOR_STAGED_DATA);
  std::string text;
  for (int i = 0; i < 80; ++i) text += static_cast<char>(32 + (i * 7) % 95);
  for (auto _ : bench) {
    if (!LoadFontFile(machine.editor, std::string(font) + ".FNT")) {
      bench.SkipWithError("font not found");
      return;
    }
    machine.adapter.penX = 0;
    machine.adapter.penY = 100;
    DrawFontText(machine.editor, text, 4);
    benchmark::DoNotOptimize(machine.adapter.pixels.data());
  }
}
BENCHMARK(BM_ReadFontAndDrawALine)->DenseRange(0, 7)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vellamor
