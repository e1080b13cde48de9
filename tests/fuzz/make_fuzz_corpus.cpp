// Writes the seed corpus of the fuzz targets: valid files of every mode made by the
// program's own writers, a few damaged ones, drawing texts, key scripts and a font.
// The files of each target go into CORPUS/<target>/, each input in the target's own
// layout (see the targets' opening comments).
//
//   make_fuzz_corpus CORPUS
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "files/colour_file_layout.h"
#include "files/palette_files.h"
#include "platform/headless_backend.h"
#include "tests/editor_on_backend.h"

namespace vellamor {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

void Write(const fs::path& path, const Bytes& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    std::fprintf(stderr, "make_fuzz_corpus: cannot write %s\n", path.c_str());
    std::exit(1);
  }
}

Bytes Cat(std::initializer_list<std::uint8_t> head, const Bytes& tail) {
  Bytes bytes(head);
  bytes.insert(bytes.end(), tail.begin(), tail.end());
  return bytes;
}

Bytes Text(std::string_view text) {
  return Bytes(text.begin(), text.end());
}

Bytes ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// A picture in the mode of a ModeTable row, as its screen file and its palette file.
struct ModeFiles {
  Bytes screen;
  Bytes palette;
};

ModeFiles FilesOfMode(int digit, const fs::path& folder) {
  HeadlessBackend backend({});
  EditorOnBackend e(backend, digit, folder);
  const EditorState& s = e.state;
  const int top = s.MaxColour();
  e.gfx.Line(0, 0, s.MaxX(), s.MaxY(), top);
  e.gfx.Line(10, 10, s.MaxX() / 2, s.MaxY() / 2, 1 % (top + 1), LineKind::kOutlineBox);
  e.gfx.Line(20, 30, 60, 50, top / 2, LineKind::kFilledBox);
  e.gfx.Ellipse(s.MaxX() / 2.0, s.MaxY() / 2.0, 40, 1.2, top);
  e.gfx.Fill(s.MaxX() / 2, s.MaxY() / 2, top / 3, top);
  e.gfx.Capture(0, 0, s.MaxX(), s.MaxY(), e.state.screenStore);
  return {EncodeScreenFile(s.Mode(), 17, 9, TablesOf(s), e.state.screenStore.bytes),
          EncodePaletteFile(s.Mode(), 17, 9, TablesOf(s))};
}

void ScreenAndPaletteFiles(const fs::path& corpus, const fs::path& scratch) {
  std::vector<ModeFiles> files;
  for (int digit = 1; digit <= 6; ++digit) files.push_back(FilesOfMode(digit, scratch));
  for (int digit = 1; digit <= 6; ++digit) {
    const auto index = static_cast<std::uint8_t>(digit - 1);
    const ModeFiles& own = files[index];
    const std::string name = "mode" + std::to_string(digit);
    Write(corpus / "fuzz_screen_file" / name, Cat({index}, own.screen));
    for (std::uint8_t load = 0; load < 3; ++load) {
      Write(corpus / "fuzz_palette_file" / (name + "-load" + std::to_string(load)),
            Cat({index, load}, own.palette));
    }
    // A screen file cut short in its image block, and a palette file cut in its colours.
    Bytes cut = own.screen;
    cut.resize(cut.size() / 2);
    Write(corpus / "fuzz_screen_file" / (name + "-cut"), Cat({index}, cut));
    Bytes cutPalette = own.palette;
    cutPalette.resize(20);
    Write(corpus / "fuzz_palette_file" / (name + "-cut"), Cat({index, 0}, cutPalette));
  }
  // A file of another mode than the editor's.
  Write(corpus / "fuzz_screen_file" / "other-mode", Cat({0}, files[2].screen));
  Write(corpus / "fuzz_palette_file" / "other-mode", Cat({5, 1}, files[0].palette));
}

void DrawTexts(const fs::path& corpus) {
  const char* const texts[] = {
      "U10R10D10L10",
      "BM50,50 E20 F20 G20 H20 NU5 NL5",
      "C3 TA45 U20 TA-30 R15 A1 U5 A2 L5 A3 D5",
      "S8 M+10,-5 C2 BM-3,+4 P1,2",
      "C=x; M=x;,=y; S=y; R=x;",
      "bm100,100;c1;e10;f10;g10;h10;p3,1",
      "TA;C;A;U;S12U3",
      "M32767,-32768 BM-32768,32767 R32767",
  };
  constexpr int kModes = 7;
  for (int mode = 0; mode < kModes; ++mode) {
    int n = 0;
    for (const char* text : texts) {
      // Mode, scale 4, angle 0, colour 3, pen (100, 80), variables 10 and 20, the text.
      Write(corpus / "fuzz_draw" / ("mode" + std::to_string(mode) + "-" + std::to_string(n++)),
            Cat({static_cast<std::uint8_t>(mode), 3, 0, 0, 3, 100, 0, 80, 0, 10, 0, 20, 0},
                Text(text)));
    }
  }
}

void TextScreens(const fs::path& corpus, const fs::path& staged) {
  Write(corpus / "fuzz_text_screen" / "shipped", ReadFile(staged / "vellamor.end"));
  Bytes raw(4000);
  for (std::size_t i = 0; i < raw.size(); ++i) {
    raw[i] = static_cast<std::uint8_t>(i % 2 == 0 ? 'A' + i / 2 % 26 : i / 2 % 256);
  }
  Write(corpus / "fuzz_text_screen" / "raw", raw);
  Bytes row = {0xFD, 0x00, 0xB8, 0x00, 0x00, 160, 0};
  row.insert(row.end(), raw.begin(), raw.begin() + 160);
  Write(corpus / "fuzz_text_screen" / "one-row", row);
  row.insert(row.end(), {0xFD, 0x00, 0xB8, 0x00, 0x00, 0xA0, 0x0F, 0x1A});
  Write(corpus / "fuzz_text_screen" / "trailer", row);
}

void KeyScripts(const fs::path& corpus) {
  const char* const scripts[] = {
      "1{Esc}Bpic{Enter}{Esc}",
      "2{Right*3}{Down}L{Right*5}{Enter}{Esc}",
      "3{F1}{Right}{Enter}{Esc}B{Down*3}{Enter}",
      "4{Esc}Dpal{Enter}Epal{Enter}Fpal{Enter}{Esc}",
      "5{F2}{Right*2}{Enter}{Shift+Enter}{F3}{Enter}",
      "6{F4}{Esc}{F5}{Right}{Enter}L{Enter}",
      "1{Esc}G{Down}{Up}c{Enter}{Esc}",
      "1{Esc}H{PgDn}{Down}{PgUp}{Esc}{Esc}",
      "1{Esc}Qnk",
      "1 C{Right*4}{Enter}Z{Left}{Enter}P{Enter}U",
      "6{Esc}Cmissing{Enter}k{Esc}+-=_",
      "1{Chr:0}{Ext:104}{F12}{LBrace}{RBrace}{Tab}{Bksp}{Ins}{Del}{Home}{End}",
  };
  int n = 0;
  for (const char* script : scripts) {
    Write(corpus / "fuzz_key_script" / ("script" + std::to_string(n++)), Text(script));
  }
}

void Fonts(const fs::path& corpus) {
  std::string font;
  for (int code = 32; code <= 126; ++code) {
    font += "BU" + std::to_string(code % 7) + "R" + std::to_string(code % 5) + "D" +
            std::to_string(code % 9) + "NE2BR4\r\n";
  }
  Write(corpus / "fuzz_font_file" / "font", Text(font));
  Write(corpus / "fuzz_font_file" / "short", Text("U4R2D4L2\nBR6\r\n\x1A"));
  // The shipped fonts as the build made them.
  for (const char* name : {"ROMAN", "SCRIPT", "SMALL", "SYSTEM"}) {
    const fs::path shipped = fs::path(VELLAMOR_STAGED_DATA) / (std::string(name) + ".FNT");
    std::error_code ec;
    fs::copy_file(shipped, corpus / "fuzz_font_file" / name, fs::copy_options::overwrite_existing,
                  ec);
  }
}

}  // namespace
}  // namespace vellamor

int main(int argc, char** argv) {
  using namespace vellamor;
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_fuzz_corpus CORPUS\n");
    return 2;
  }
  const fs::path corpus = argv[1];
  const fs::path scratch = corpus / "scratch";
  fs::create_directories(scratch);
  ScreenAndPaletteFiles(corpus, scratch);
  DrawTexts(corpus);
  TextScreens(corpus, VELLAMOR_STAGED_DATA);
  KeyScripts(corpus);
  Fonts(corpus);
  fs::remove_all(scratch);
  return 0;
}
