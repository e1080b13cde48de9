// Font files (".FNT": one glyph a line, 95 glyphs in the drawing language) through the
// real text tool: "W" typed with the font's name, every printable character as the
// text and a scale, in one of the six modes. The tool reads the first 95 lines and
// draws the text; any failure (a short file, a glyph line over the string limit, a
// glyph or scale the drawing language refuses) goes through the error handler. The
// mode and the scale come from the file's length, so the corpus holds plain fonts.
// Input: the font file.
#include <string>

#include "tests/fuzz/fuzz_support.h"
#include "text/text_tool.h"

using namespace vellamor;

namespace {

// The characters 32..126 as a key script types them.
std::string EveryCharacter() {
  std::string keys;
  for (char c = 32; c <= 126; ++c) {
    if (c == '{') {
      keys += "{LBrace}";
    } else if (c == '}') {
      keys += "{RBrace}";
    } else {
      keys += c;
    }
  }
  return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path& folder = fuzz::EmptyWorkFolder();
  fuzz::WriteFile(folder / "F.FNT", std::span(data, size));
  const int digit = 1 + static_cast<int>(size % 6);
  const int scale = 1 + static_cast<int>(size % 16);
  static const std::string kText = EveryCharacter();
  const std::string keys = "F{Enter}" + kText + "{Enter}" + std::to_string(scale) + "{Enter}k";
  fuzz::FuzzEditor e(digit, keys, folder);
  fuzz::RunWithErrorHandler(e.editor, [&] { TextTool(e.editor); });
  fuzz::RequireEditorInvariants(e);
  return 0;
}
