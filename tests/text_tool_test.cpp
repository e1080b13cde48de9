// The text tool on "W": its prompts, font lookup, drawing, and what bad fonts, texts
// and scales do.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "platform/errors.h"
#include "platform/graphics_services.h"
#include "platform/palette_tables.h"
#include "tests/editor_fixture.h"
#include "text/text_tool.h"

namespace vellamor {
namespace {

using support::EditorMachine;
using support::PixelAt;
using support::RunKeys;
using support::TempFolder;
using support::TextRow;

const std::filesystem::path kStaged = VELLAMOR_STAGED_DATA;

// 95 glyph lines that each move the pen 4 units without drawing.
std::vector<std::string> BlankFont() {
  return std::vector<std::string>(95, "BR4");
}

std::string& GlyphOf(std::vector<std::string>& lines, char c) {
  return lines[static_cast<std::size_t>(c - 32)];
}

void WriteFont(const std::filesystem::path& path, const std::vector<std::string>& lines,
               const std::string& lineEnd = "\r\n") {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  for (const std::string& line : lines) out << line << lineEnd;
}

// The lines of a font file, either line end.
std::vector<std::string> ReadFont(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::size_t CursorIndex(const RunResult& r) {
  return static_cast<std::size_t>(r.state.cursorY) * r.adapter.geometry.width + r.state.cursorX;
}

// What the screen of `before` (a run with its cursor showing) becomes when the tool
// draws text at scale with glyphs: the pixel under the cursor cleared, the glyphs
// drawn from there in the drawing colour, the cursor shown again.
std::vector<std::uint8_t> ExpectedPicture(const RunResult& before,
                                          const std::vector<std::string>& glyphs,
                                          const std::string& text, int scale) {
  AdapterState adapter;
  GraphicsServices gfx(adapter);
  gfx.SetMode(before.adapter.mode);
  adapter.pixels = before.adapter.pixels;
  const EditorState& s = before.state;
  const auto mark = static_cast<std::uint8_t>(s.Mode().markColour);
  adapter.pixels[CursorIndex(before)] ^= mark;
  gfx.SetPixel(s.cursorX, s.cursorY, 0);
  gfx.Draw("c" + std::to_string(s.drawColour) + "s" + std::to_string(scale));
  for (char c : text) gfx.Draw(glyphs[static_cast<std::size_t>(c - 32)]);
  adapter.pixels[CursorIndex(before)] ^= mark;
  return adapter.pixels;
}

// Whether any row of the text grid holds the text.
bool ScreenShows(const AdapterState& adapter, const std::string& text) {
  for (int row = 1; row <= 25; ++row) {
    if (TextRow(adapter, row).find(text) != std::string::npos) return true;
  }
  return false;
}

int TextAttribute(const AdapterState& adapter, int row, int column) {
  return adapter.textMemory[static_cast<std::size_t>((row - 1) * 80 + column - 1) * 2 + 1];
}

std::vector<std::string> FolderEntries(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

TEST(TextTool, EmptyFontNameDrawsNothingAndClearsTheCursorPixel) {
  // A dot under the cursor: shown, the cursor inverts it to 0.
  const RunResult before = RunKeys("1D");
  const RunResult after = RunKeys("1DW{Enter}");
  ASSERT_EQ(before.adapter.pixels[CursorIndex(before)], 0);
  std::vector<std::uint8_t> expected = before.adapter.pixels;
  expected[CursorIndex(before)] = 3;  // cleared to 0, then the cursor shown over it
  EXPECT_EQ(after.adapter.mode, 1);
  EXPECT_EQ(after.adapter.pixels, expected);
  EXPECT_EQ(after.bells, 0);
  EXPECT_FALSE(after.state.undoReady);
}

TEST(TextTool, AsksOnTheTextScreenInYellow) {
  const RunResult r = RunKeys("3WROMAN{Enter}Hi, \"you\"{Enter}");
  EXPECT_EQ(r.adapter.mode, 0);
  EXPECT_EQ(TextRow(r.adapter, 1), "Font name:ROMAN");
  EXPECT_EQ(TextRow(r.adapter, 2), "Text:Hi, \"you\"");
  EXPECT_EQ(TextRow(r.adapter, 3), "Scale (Normal is 4):");
  EXPECT_EQ(TextAttribute(r.adapter, 1, 1), 14);
  EXPECT_EQ(TextAttribute(r.adapter, 3, 1), 14);
}

// Which file a typed name opens: ".FNT" added to a name without a dot, a dotted name
// as typed, any letter case, the working folder before the installed fonts.
struct NameCase {
  const char* typed;
  const char* opens;  // a file of the working folder, or "" for the shipped ROMAN.FNT
};

void PrintTo(const NameCase& c, std::ostream* out) {
  *out << c.typed;
}

class FontNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(FontNames, OpenTheFileTheNameRuleGives) {
  TempFolder dir;
  // Working-folder fonts that draw "A" each in its own way; SCRIPT.TXT has LF ends.
  std::vector<std::string> script = BlankFont();
  GlyphOf(script, 'A') = "R9BR1";
  WriteFont(dir / "SCRIPT.FNT", script);
  std::vector<std::string> text = BlankFont();
  GlyphOf(text, 'A') = "D9BR1";
  WriteFont(dir / "SCRIPT.TXT", text, "\n");
  const std::string opens = GetParam().opens;
  const std::vector<std::string> glyphs =
      opens.empty() ? ReadFont(kStaged / "ROMAN.FNT") : ReadFont(dir / opens);

  const RunResult before = RunKeys("3", dir.Path());
  const RunResult after =
      RunKeys(std::string("3W") + GetParam().typed + "{Enter}AA{Enter}4{Enter}", dir.Path());
  EXPECT_EQ(after.adapter.mode, 7);
  EXPECT_EQ(after.adapter.pixels, ExpectedPicture(before, glyphs, "AA", 4));
  EXPECT_EQ(after.state.fontGlyphs[65], glyphs[33]);
}

INSTANTIATE_TEST_SUITE_P(Names, FontNames,
                         ::testing::Values(NameCase{"SCRIPT", "SCRIPT.FNT"},
                                           NameCase{"script", "SCRIPT.FNT"},
                                           NameCase{"SCRIPT.TXT", "SCRIPT.TXT"},
                                           NameCase{"  SCRIPT  ", "SCRIPT.FNT"},
                                           NameCase{"ROMAN", ""}, NameCase{"roman.fnt", ""}));

TEST(TextTool, MissingFontIsReportedAndNoFileIsLeftBehind) {
  TempFolder dir;
  TempFolder data;
  const RunResult waiting = RunKeys("1DWNOSUCH{Enter}", dir.Path(), data.Path());
  EXPECT_EQ(waiting.adapter.mode, 0);
  EXPECT_EQ(TextRow(waiting.adapter, 2), "Font not found.");
  EXPECT_EQ(TextRow(waiting.adapter, 3), "Press any key...");
  EXPECT_EQ(TextAttribute(waiting.adapter, 2, 1), 12);
  EXPECT_EQ(TextAttribute(waiting.adapter, 3, 1), 15);
  EXPECT_EQ(waiting.bells, 1);

  const RunResult before = RunKeys("1D", dir.Path(), data.Path());
  const RunResult after = RunKeys("1DWNOSUCH{Enter} {Right}", dir.Path(), data.Path());
  std::vector<std::uint8_t> expected = before.adapter.pixels;
  expected[CursorIndex(before)] = 0;  // the dot cleared; the cursor has moved on
  expected[CursorIndex(before) + 10] ^= 3;
  EXPECT_EQ(after.adapter.pixels, expected);
  EXPECT_TRUE(FolderEntries(dir.Path()).empty());
  EXPECT_TRUE(FolderEntries(data.Path()).empty());
  EXPECT_FALSE(std::filesystem::exists(kStaged / "NOSUCH.FNT"));
}

// An empty file counts as missing and stays as it is; in the working folder it
// hides the shipped font of the same name.
TEST(TextTool, EmptyFontFileIsNotFoundAndKept) {
  for (const char* name : {"EMPTY", "ROMAN"}) {
    TempFolder dir;
    WriteFont(dir / (std::string(name) + ".FNT"), {});
    const RunResult r = RunKeys(std::string("1W") + name + "{Enter}", dir.Path());
    EXPECT_EQ(TextRow(r.adapter, 2), "Font not found.") << name;
    EXPECT_EQ(r.bells, 1);
    EXPECT_TRUE(std::filesystem::exists(dir / (std::string(name) + ".FNT"))) << name;
    EXPECT_EQ(std::filesystem::file_size(dir / (std::string(name) + ".FNT")), 0u);
  }
}

TEST(TextTool, EachGlyphStartsWhereThePreviousLeftThePen) {
  TempFolder dir;
  std::vector<std::string> font = BlankFont();
  GlyphOf(font, 'A') = "BR1D2BM+3,-2";  // a bar in column 1, pen to (4, 0)
  GlyphOf(font, 'B') = "R2";            // a bar from wherever the pen is
  WriteFont(dir / "BARS.FNT", font);
  const RunResult r = RunKeys("3WBARS{Enter}AB{Enter}4{Enter}", dir.Path());
  const int cx = r.state.cursorX;
  const int cy = r.state.cursorY;
  std::vector<std::pair<int, int>> lit;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      if (PixelAt(r.adapter, x, y) != 0) lit.emplace_back(x - cx, y - cy);
    }
  }
  // The cursor pixel at (0, 0), glyph 65's bar, then glyph 66 from (4, 0).
  EXPECT_EQ(lit, (std::vector<std::pair<int, int>>{
                     {0, 0}, {1, 0}, {4, 0}, {5, 0}, {6, 0}, {1, 1}, {1, 2}}));
}

TEST(TextTool, EmptyTextStillSetsColourAndScale) {
  TempFolder dir;
  EditorMachine m(3, "ROMAN{Enter}{Enter}8{Enter}", dir.Path());
  m.state.drawColour = 5;
  m.gfx.SetPixel(m.state.cursorX, m.state.cursorY, 9);
  const std::vector<std::uint8_t> before = m.adapter.pixels;
  TextTool(m.editor);
  EXPECT_EQ(m.adapter.penColour, 5);
  EXPECT_EQ(m.adapter.drawScale, 8);
  std::vector<std::uint8_t> expected = before;
  expected[static_cast<std::size_t>(m.state.cursorY) * 320 + m.state.cursorX] = 0;
  EXPECT_EQ(m.adapter.pixels, expected);
}

// The turn angle that a rotation leaves in the drawing language stays in force: text
// after a 30 degree rotation comes out at 30 degrees.
TEST(TextTool, TextFollowsTheAngleOfTheLastRotation) {
  TempFolder dir;
  EditorMachine m(3, "ROMAN{Enter}H{Enter}4{Enter}", dir.Path());
  m.gfx.Draw("TA30");
  TextTool(m.editor);
  EXPECT_EQ(m.adapter.drawAngle, 30);
  const std::string h = m.state.fontGlyphs['H'];
  const auto drawn = [&](const char* angle) {
    AdapterState reference;
    GraphicsServices gfx(reference);
    gfx.SetMode(m.adapter.mode);
    gfx.SetPixel(m.state.cursorX, m.state.cursorY, 0);
    gfx.Draw(std::string(angle) + "c" + std::to_string(m.state.drawColour) + "s4" + h);
    return reference.pixels;
  };
  EXPECT_EQ(m.adapter.pixels, drawn("TA30"));
  EXPECT_NE(m.adapter.pixels, drawn("TA0"));  // not level
}

TEST(TextTool, ShortFontIsAFileErrorAndKeepsTheOldGlyphsAfterIt) {
  TempFolder dir;
  std::vector<std::string> full = BlankFont();
  for (std::size_t i = 0; i < full.size(); ++i) full[i] = "BR" + std::to_string(i + 1);
  WriteFont(dir / "FULL.FNT", full);
  std::vector<std::string> shorter(94, "BR2");
  WriteFont(dir / "SHORT.FNT", shorter);
  const std::string keys = "1DWFULL{Enter}{Enter}4{Enter}WSHORT{Enter}";

  const RunResult waiting = RunKeys(keys, dir.Path());
  EXPECT_EQ(waiting.adapter.mode, 0);
  EXPECT_EQ(TextRow(waiting.adapter, 2), "Error # 62");
  EXPECT_EQ(TextRow(waiting.adapter, 3), "Press a key");

  const RunResult before = RunKeys("1DWFULL{Enter}{Enter}4{Enter}{Right}", dir.Path());
  const RunResult after = RunKeys(keys + " {Right}", dir.Path());
  EXPECT_EQ(after.adapter.mode, 1);
  EXPECT_EQ(after.adapter.pixels, before.adapter.pixels);
  EXPECT_EQ(after.state.cursorX, 170);  // the main loop runs again
  for (std::size_t code = 32; code <= 125; ++code) EXPECT_EQ(after.state.fontGlyphs[code], "BR2");
  EXPECT_EQ(after.state.fontGlyphs[126], "BR95");
}

TEST(TextTool, LinesAfterTheNinetyFifthAreNotRead) {
  TempFolder dir;
  std::vector<std::string> font = BlankFont();
  font.back() = "R3";
  for (int extra = 0; extra < 25; ++extra) font.push_back("not a glyph");
  WriteFont(dir / "LONG.FNT", font);
  const RunResult before = RunKeys("3", dir.Path());
  const RunResult after = RunKeys("3WLONG{Enter}~~{Enter}4{Enter}", dir.Path());
  EXPECT_EQ(after.adapter.mode, 7);
  EXPECT_EQ(after.adapter.pixels, ExpectedPicture(before, font, "~~", 4));
  EXPECT_EQ(after.state.fontGlyphs[126], "R3");
}

TEST(TextTool, CharacterWithoutAGlyphStopsWithIndexErrorAndRestores) {
  const std::string keys = "1DWROMAN{Enter}A{Chr:200}B{Enter}4{Enter}";
  const RunResult waiting = RunKeys(keys);
  EXPECT_EQ(waiting.adapter.mode, 1);
  EXPECT_EQ(TextRow(waiting.adapter, 1), "Error # 9");
  EXPECT_EQ(TextRow(waiting.adapter, 2), "Press a key");

  const RunResult before = RunKeys("1D{Right}");
  const RunResult after = RunKeys(keys + " {Right}");
  EXPECT_EQ(after.adapter.pixels, before.adapter.pixels);  // the "A" drawn first is gone
  EXPECT_EQ(after.state.cursorX, 170);
}

TEST(TextTool, TheVgaModeRestoresOnlyThePaletteEntriesThatAreSet) {
  EditorMachine m(6, "{Enter}");
  EditorState& s = m.state;
  s.paletteValues[5] = 0;  // not set: back to the mode's own colour
  m.gfx.SetPalette(5, 63);
  s.paletteValues[7] = 20 + 256 * 30 + 65536 * 40;
  m.gfx.SetPalette(7, s.paletteValues[7]);
  s.paletteValues[0] = 10;  // attribute 0 is restored like every other
  m.gfx.SetPalette(0, 10);
  TextTool(m.editor);
  EXPECT_EQ(m.adapter.mode, 13);
  EXPECT_EQ(m.adapter.dac[5], DefaultDac()[5]);
  EXPECT_EQ(m.adapter.dac[7], (Rgb6{20, 30, 40}));
  EXPECT_EQ(m.adapter.dac[0], (Rgb6{10, 0, 0}));
}

// Every shipped font in every mode, read from the installed data folder.
class TextInEveryMode : public ::testing::TestWithParam<std::tuple<int, std::string>> {};

TEST_P(TextInEveryMode, DrawsTheGlyphsFromTheCursor) {
  const auto [digit, font] = GetParam();
  TempFolder dir;
  const std::string text = "Vellamor 42!";
  const std::string mode(1, static_cast<char>('0' + digit));
  const RunResult before = RunKeys(mode + "{Left*3}{Up}", dir.Path());
  const RunResult after =
      RunKeys(mode + "{Left*3}{Up}W" + font + "{Enter}" + text + "{Enter}4{Enter}", dir.Path());
  ASSERT_EQ(after.adapter.mode, before.adapter.mode);
  const std::vector<std::string> glyphs = ReadFont(kStaged / (std::string(font) + ".FNT"));
  const std::vector<std::uint8_t> expected = ExpectedPicture(before, glyphs, text, 4);
  EXPECT_EQ(after.adapter.pixels, expected);
  int lit = 0;
  for (std::uint8_t p : after.adapter.pixels) lit += p != 0;
  EXPECT_GT(lit, 50);
}

INSTANTIATE_TEST_SUITE_P(Shipped, TextInEveryMode,
                         ::testing::Combine(::testing::Range(1, 7),
                                            ::testing::Values("ROMAN", "SCRIPT", "GOTHIC", "SERIF",
                                                              "ITALIC", "FUTURA", "SMALL",
                                                              "SYSTEM")));

// Bad fonts and scales: the handler's message, then the picture from before the tool
// and the main loop again.
struct BadCase {
  const char* what;
  std::string (*font)();  // makes the file's bytes, in the test body: some are megabytes
  std::string typed;      // keys after the font name
  const char* message;
};

void PrintTo(const BadCase& c, std::ostream* out) {
  *out << c.what;
}

std::string Lines(const std::string& line, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += line + "\r\n";
  return text;
}

// 95 lines of bytes of every kind but the line ends and the end-of-text mark.
std::string Junk() {
  std::string bytes;
  for (int i = 0, n = 0; n < 95; ++i) {
    const int b = (i * 37 + 11) % 256;
    if (b != '\r' && b != '\n' && b != 0x1A) bytes += static_cast<char>(b);
    if (i % 7 == 6) {
      bytes += "\r\n";
      ++n;
    }
  }
  return bytes;
}

class BadInput : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadInput, IsReportedAndThePictureComesBack) {
  const BadCase& c = GetParam();
  TempFolder dir;
  {
    std::ofstream out(dir / "BAD.FNT", std::ios::binary);
    out << c.font();
  }
  const std::string keys = "3DWBAD{Enter}" + c.typed;
  const RunResult waiting = RunKeys(keys, dir.Path());
  EXPECT_TRUE(ScreenShows(waiting.adapter, c.message)) << TextRow(waiting.adapter, 1);

  const RunResult before = RunKeys("3D{Right}", dir.Path());
  const RunResult after = RunKeys(keys + " {Right}", dir.Path());
  EXPECT_EQ(after.adapter.mode, 7);
  EXPECT_EQ(after.adapter.pixels, before.adapter.pixels);
  EXPECT_EQ(after.state.cursorX, 170);
}

INSTANTIATE_TEST_SUITE_P(
    Fonts, BadInput,
    ::testing::Values(
        BadCase{"binary junk", Junk, "#$%&'(){Enter}4{Enter}", "Error # 5"},
        BadCase{"a glyph the language refuses", [] { return Lines("Q", 95); }, "A{Enter}4{Enter}",
                "Error # 5"},
        BadCase{"scale 0", [] { return Lines("R2", 95); }, "A{Enter}0{Enter}", "Error # 5"},
        BadCase{"scale 256", [] { return Lines("R2", 95); }, "A{Enter}256{Enter}", "Error # 5"},
        BadCase{"negative scale", [] { return Lines("R2", 95); }, "A{Enter}-4{Enter}", "Error # 5"},
        BadCase{"scale past an integer", [] { return Lines("R2", 95); }, "A{Enter}99999{Enter}",
                "Error # 6"},
        BadCase{"a glyph line too long",
                [] { return std::string(kMaxStringLength + 1, 'R') + Lines("R", 95); }, "",
                "Area is too large."},
        BadCase{"megabytes without a line end", [] { return std::string(3 * 1024 * 1024, 'U'); },
                "", "Area is too large."}));

// Fonts made to keep the program busy: each glyph asks for far more drawing than a
// text may do, in fills of the whole screen or in commands that draw nothing.
struct BusyFont {
  const char* what;
  std::string glyph;
};

void PrintTo(const BusyFont& font, std::ostream* out) {
  *out << font.what;
}

class BusyFonts : public ::testing::TestWithParam<BusyFont> {};

TEST_P(BusyFonts, StopWithTheFontsNameAndThePictureBack) {
  TempFolder dir;
  WriteFont(dir / "BUSY.FNT", std::vector<std::string>(95, GetParam().glyph));
  const std::string keys = "5DWBUSY{Enter}" + std::string(255, 'A') + "{Enter}4{Enter}";
  const RunResult waiting = RunKeys(keys, dir.Path());
  EXPECT_TRUE(ScreenShows(waiting.adapter, "Font BUSY.FNT draws too much."))
      << TextRow(waiting.adapter, 1);
  EXPECT_TRUE(ScreenShows(waiting.adapter, "Press a key"));

  const RunResult before = RunKeys("5D{Right}", dir.Path());
  const RunResult after = RunKeys(keys + " {Right}", dir.Path());
  EXPECT_EQ(after.adapter.pixels, before.adapter.pixels);
  EXPECT_EQ(after.state.cursorX, before.state.cursorX);
}

INSTANTIATE_TEST_SUITE_P(Glyphs, BusyFonts,
                         ::testing::Values(BusyFont{"fills of the whole screen",
                                                    [] {
                                                      std::string glyph;
                                                      for (int i = 0; i < 2500; ++i)
                                                        glyph += "P1,3P2,3";
                                                      return glyph;
                                                    }()},
                                           BusyFont{"moves that draw nothing", [] {
                                                      std::string glyph;
                                                      for (int i = 0; i < 100000; ++i)
                                                        glyph += "BR0";
                                                      return glyph;
                                                    }()}));

// The bound leaves room: the longest text of each shipped font's busiest glyph at the
// largest scale, on a 640-pixel screen, draws within a quarter of it.
class ShippedFontWork : public ::testing::TestWithParam<const char*> {};

TEST_P(ShippedFontWork, TheLongestTextAtTheLargestScaleStaysFarBelowTheBound) {
  const std::vector<std::string> glyphs = ReadFont(kStaged / (std::string(GetParam()) + ".FNT"));
  ASSERT_GE(glyphs.size(), 95u);
  std::size_t busiest = 0;
  for (std::size_t i = 0; i < 95; ++i) {
    if (glyphs[i].size() > glyphs[busiest].size()) busiest = i;
  }
  AdapterState adapter;
  GraphicsServices gfx(adapter);
  gfx.SetMode(2);  // 640 x 200
  adapter.penX = 0;
  adapter.penY = 100;
  const DrawWorkLimit limit(gfx, kTextDrawWork / 4);
  gfx.Draw("c1s255");
  for (int i = 0; i < 255; ++i) {
    ASSERT_NO_THROW(gfx.Draw(glyphs[busiest])) << "character " << i;
    adapter.penX = 0;  // every stroke across the screen, none off it
  }
}

INSTANTIATE_TEST_SUITE_P(Fonts, ShippedFontWork,
                         ::testing::Values("ROMAN", "SCRIPT", "GOTHIC", "SERIF", "ITALIC", "FUTURA",
                                           "SMALL", "SYSTEM"));

TEST(TextTool, LongestTextAtTheLargestScaleEnds) {
  const RunResult r =
      RunKeys("3WGOTHIC{Enter}" + std::string(255, 'W') + "{Enter}255{Enter}{Right}");
  EXPECT_EQ(r.adapter.mode, 7);
  EXPECT_EQ(r.adapter.drawScale, 255);
  EXPECT_EQ(r.state.cursorX, 170);
}

}  // namespace
}  // namespace vellamor
