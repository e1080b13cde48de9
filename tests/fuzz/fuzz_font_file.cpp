// Font files (".FNT": one glyph a line, 95 glyphs in the drawing language) read with
// the text reader and drawn. Until the text tool reads fonts itself, this reads them
// as it will: each line with ReadLine (a line over the string limit is error 14),
// every glyph drawn from the middle of the 320 x 200 screen. Input: the file.
#include "platform/console_services.h"
#include "tests/fuzz/fuzz_support.h"

using namespace vellamor;

namespace {

constexpr int kGlyphs = 95;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path& folder = fuzz::EmptyWorkFolder();
  fuzz::WriteFile(folder / "f.FNT", std::span(data, size));
  AdapterState adapter;
  GraphicsServices gfx(adapter);
  HeadlessBackend backend({});
  ConsoleServices con(gfx, backend, ConsoleConfig{folder, {}});
  gfx.SetMode(1);

  std::vector<std::string> glyphs;
  try {
    con.OpenText("f.FNT");
    while (!con.AtEnd() && glyphs.size() < kGlyphs) glyphs.push_back(con.ReadLine());
    con.CloseAll();
  } catch (const BasicError& error) {
    fuzz::Require(error.code == error_code::kOutOfStringSpace, "a font fails only with error 14");
    return 0;
  }
  for (const std::string& glyph : glyphs) {
    adapter.penX = 160;
    adapter.penY = 100;
    try {
      gfx.Draw(glyph);
    } catch (const BasicError& error) {
      fuzz::Require(error.code == error_code::kIllegalFunctionCall, "a bad glyph is error 5");
    }
  }
  return 0;
}
