// The palette tools of the 256-colour mode: the menu, its keys, every option's effect
// on the palette tables and the picture, the refusals, and a refused prompt answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "app/error_handler.h"
#include "core/cursor.h"
#include "files/colour_file_layout.h"
#include "palette/colour_tables.h"
#include "palette/palette_tools.h"
#include "platform/errors.h"
#include "platform/palette_tables.h"
#include "tests/convert_fixture.h"
#include "tests/editor_fixture.h"
#include "tests/error_of.h"

namespace vellamor {
namespace {

using support::EditorMachine;
using support::PixelAt;
using support::RunKeys;
using support::TextRow;

constexpr int kPixels = 320 * 200;

Rgb6 MakeRgb(int red, int green, int blue) {
  return {static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(green),
          static_cast<std::uint8_t>(blue)};
}

// Entry c of the test palette: distinct colours, none of them black.
Rgb6 DistinctColour(int c) {
  return MakeRgb(c & 63, c >> 2, 1);
}

// What the user sees and what the tables hold.
struct Snapshot {
  std::vector<std::uint8_t> pixels;
  std::vector<Rgb6> look;  // each pixel's colour as shown
  std::vector<Rgb6> rgbValues;
  std::vector<std::int32_t> paletteValues;
};

// Mode 13 as F4 hands it to the palette tools (the cursor hidden), with the test
// palette, and a key script for the tools.
class ToolsRun {
 public:
  explicit ToolsRun(const std::string& keys) : m(6, keys) {
    ToggleCursor(m.editor);
    for (int c = 0; c < 256; ++c) SetRgb(c, DistinctColour(c));
  }

  void SetRgb(int c, Rgb6 rgb) { m.state.rgbValues[static_cast<std::size_t>(c)] = rgb; }
  Rgb6 RgbOf(int c) const { return m.state.rgbValues[static_cast<std::size_t>(c)]; }
  void Paint(int x1, int y1, int x2, int y2, int colour) {
    m.gfx.Line(x1, y1, x2, y2, colour, LineKind::kFilledBox);
  }
  // n pixels of colour along the top rows, from the left.
  void PaintPixels(int n, int colour) {
    for (int k = 0; k < n; ++k) m.gfx.SetPixel(k % 320, k / 320, colour);
  }

  Snapshot Take() const {
    Snapshot shot{m.adapter.pixels, {}, m.state.rgbValues, m.state.paletteValues};
    for (std::uint8_t p : m.adapter.pixels) shot.look.push_back(m.adapter.dac[p]);
    return shot;
  }

  // Applies the palette, remembers the picture, then runs the tools: true when they
  // returned (Esc), false when the key script ran out first.
  bool Run() {
    ApplyPalette(m.editor);
    before = Take();
    try {
      PaletteTools(m.editor);
    } catch (const ProgramEnd&) {
      return false;
    }
    return true;
  }

  // The picture held in screenStore.
  std::vector<std::uint8_t> Stored() const {
    const auto& bytes = m.state.screenStore.bytes;
    return std::vector<std::uint8_t>(bytes.begin() + 4, bytes.begin() + 4 + kPixels);
  }

  EditorMachine m;
  Snapshot before;
};

// paletteValues and the adapter's colours agree with rgbValues.
void ExpectTablesAgree(const ToolsRun& t) {
  for (std::size_t c = 0; c < 256; ++c) {
    const Rgb6& rgb = t.m.state.rgbValues[c];
    ASSERT_EQ(t.m.state.paletteValues[c], rgb[0] + 256 * rgb[1] + 65536 * rgb[2]) << c;
    ASSERT_EQ(t.m.adapter.dac[c], rgb) << c;
  }
}

// Every pixel of old colour c now has colour expected(c).
template <typename Map>
void ExpectRecoloured(const ToolsRun& t, Map expected) {
  for (std::size_t k = 0; k < t.m.adapter.pixels.size(); ++k) {
    const int old = t.before.pixels[k];
    ASSERT_EQ(t.m.adapter.pixels[k], expected(old)) << "pixel " << k << ", old colour " << old;
  }
}

// Entries listed keep their colour or get the one given; every other entry is black.
void ExpectOnlyEntries(const ToolsRun& t, const std::vector<std::pair<int, Rgb6>>& entries) {
  for (int c = 0; c < 256; ++c) {
    Rgb6 expected{0, 0, 0};
    for (const auto& [entry, rgb] : entries) {
      if (entry == c) expected = rgb;
    }
    EXPECT_EQ(t.RgbOf(c), expected) << "entry " << c;
  }
}

// Entries listed have the colour given; every other entry is as before.
void ExpectEntries(const ToolsRun& t, const std::vector<std::pair<int, Rgb6>>& entries) {
  for (int c = 0; c < 256; ++c) {
    Rgb6 expected = t.before.rgbValues[static_cast<std::size_t>(c)];
    for (const auto& [entry, rgb] : entries) {
      if (entry == c) expected = rgb;
    }
    EXPECT_EQ(t.RgbOf(c), expected) << "entry " << c;
  }
}

constexpr Rgb6 kBlack{0, 0, 0};

// --- The menu -------------------------------------------------------------------

TEST(PaletteToolsMenu, RowsTextAndStrip) {
  ToolsRun t("");
  t.m.state.rgbValues = std::vector<Rgb6>(256, kBlack);
  for (int c = 0; c < 256; ++c) t.SetRgb(c, MakeRgb(c % 40, 0, 0));
  t.SetRgb(99, MakeRgb(63, 63, 63));
  EXPECT_FALSE(t.Run());  // stops at the menu's first poll
  const AdapterState& a = t.m.adapter;
  const std::vector<std::string> rows = {
      "Current Palette:",
      "",
      "",
      "",
      "",
      "",
      "",
      "",
      "",
      std::string(25, ' ') + "'ESC' to return",  // goes on after the title's column
      " to Vellamor",
      "",
      "A> Eliminate unused colors",
      "B> Compress Palette",
      "C> Combine Similar Colors",
      "D> Eliminate Rarely Used Colors",
      "E> Count Colors Used",
      "F> Remap to New Position",
      "G> View the Picture",
      "",
      "",
      "",
      "",
      "",
      "Tintaver Environment v1.0"};
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(TextRow(a, row), rows[row - 1]) << "row " << row;

  EXPECT_EQ(a.text.foreground, 99);
  // Below the strip only the text shows: its colour on colour 0.
  int lit = 0;
  for (int y = 56; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      const int p = PixelAt(a, x, y);
      ASSERT_TRUE(p == 0 || p == 99) << x << ", " << y;
      lit += p == 99;
    }
  }
  EXPECT_GT(lit, 500);
  EXPECT_EQ(PixelAt(a, 3, 196), 99);  // the stem of the title's "T" on row 25
  // The strip: colour c in column c + 1, framed in the text colour.
  for (int c = 0; c < 256; ++c) ASSERT_EQ(PixelAt(a, c + 1, 30), c) << c;
  EXPECT_EQ(PixelAt(a, 0, 30), 99);
  EXPECT_EQ(PixelAt(a, 257, 30), 99);
  EXPECT_EQ(PixelAt(a, 120, 8), 99);
  EXPECT_EQ(PixelAt(a, 120, 50), 99);
  EXPECT_EQ(PixelAt(a, 300, 30), 0);
}

struct TextColourCase {
  const char* name;
  std::vector<std::pair<int, Rgb6>> entries;  // over an all-black palette
  int textColour;
};

void PrintTo(const TextColourCase& c, std::ostream* out) {
  *out << c.name;
}

class MenuTextColour : public ::testing::TestWithParam<TextColourCase> {};

TEST_P(MenuTextColour, IsTheLowestOfTheBrightestEntries) {
  ToolsRun t("");
  t.m.state.rgbValues = std::vector<Rgb6>(256, kBlack);
  for (const auto& [c, rgb] : GetParam().entries) t.SetRgb(c, rgb);
  t.Paint(0, 0, 319, 199, 3);
  EXPECT_FALSE(t.Run());
  EXPECT_EQ(t.m.adapter.text.foreground, GetParam().textColour);
  EXPECT_EQ(PixelAt(t.m.adapter, 0, 30), GetParam().textColour);  // the frame
}

INSTANTIATE_TEST_SUITE_P(
    Mode13, MenuTextColour,
    ::testing::Values(
        TextColourCase{"LowestOfEqualSums",
                       {{3, MakeRgb(50, 0, 0)}, {9, MakeRgb(20, 20, 20)}, {7, MakeRgb(0, 60, 0)}},
                       7},
        TextColourCase{
            "SumNotComponent", {{3, MakeRgb(63, 0, 0)}, {200, MakeRgb(30, 30, 30)}}, 200},
        TextColourCase{"OneDimColour", {{255, MakeRgb(0, 0, 1)}}, 255},
        TextColourCase{"EveryEntryBlack", {}, 0}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(PaletteToolsMenu, TextColourStaysWhenEveryEntryHasTurnedBlack) {
  ToolsRun t("A");
  t.m.state.rgbValues = std::vector<Rgb6>(256, kBlack);
  t.SetRgb(200, MakeRgb(10, 0, 0));  // the only bright entry, used by no pixel
  t.Paint(0, 0, 319, 199, 0);
  EXPECT_FALSE(t.Run());
  EXPECT_EQ(t.RgbOf(200), kBlack);
  EXPECT_EQ(t.m.adapter.text.foreground, 200);
  EXPECT_EQ(PixelAt(t.m.adapter, 0, 30), 200);
}

TEST(PaletteToolsMenu, ColoursUsedShowsAfterACount) {
  ToolsRun t("E");
  t.Paint(0, 0, 319, 199, 4);
  t.Paint(0, 0, 9, 9, 80);
  t.Paint(20, 20, 29, 29, 255);
  EXPECT_FALSE(t.Run());
  EXPECT_EQ(TextRow(t.m.adapter, 19), "G> View the Picture");
  EXPECT_EQ(TextRow(t.m.adapter, 20), "");
  EXPECT_EQ(TextRow(t.m.adapter, 21), "Colors Used: 3");
  EXPECT_EQ(t.Stored(), t.before.pixels);
}

TEST(PaletteToolsMenu, JoiningKeepsTheCountFromBefore) {
  // Only E and F count; after C has joined everything the menu still says 3.
  ToolsRun t("EC63{Enter}");
  t.Paint(0, 0, 319, 199, 4);
  t.Paint(0, 0, 9, 9, 80);
  t.Paint(20, 20, 29, 29, 255);
  EXPECT_FALSE(t.Run());
  EXPECT_EQ(TextRow(t.m.adapter, 21), "Colors Used: 3");
  EXPECT_EQ(t.Stored(), std::vector<std::uint8_t>(kPixels, 4));
}

// --- Keys -----------------------------------------------------------------------

TEST(PaletteToolsKeys, OtherKeysNeitherActNorRedraw) {
  ToolsRun quiet("");
  quiet.Paint(0, 0, 99, 99, 12);
  EXPECT_FALSE(quiet.Run());
  ToolsRun t("hHz1{Space}{Enter}{Up}{F4}{Ext:97}{Ext:65}{Bksp}");
  t.Paint(0, 0, 99, 99, 12);
  EXPECT_FALSE(t.Run());
  EXPECT_EQ(t.m.adapter.frameSerial, quiet.m.adapter.frameSerial);  // nothing was drawn
  EXPECT_EQ(t.m.adapter.pixels, quiet.m.adapter.pixels);
  EXPECT_EQ(t.m.state.rgbValues, t.before.rgbValues);
  EXPECT_EQ(t.m.backend.KeysLeft(), 0u);
}

class LowerCaseKey : public ::testing::TestWithParam<std::pair<std::string, std::string>> {};

TEST_P(LowerCaseKey, ActsLikeTheCapital) {
  const auto run = [](const std::string& keys) {
    auto t = std::make_unique<ToolsRun>(keys);
    t->Paint(0, 0, 319, 199, 40);
    t->Paint(0, 0, 159, 99, 41);
    t->Paint(200, 100, 209, 109, 7);
    t->Paint(0, 150, 319, 150, 250);
    t->Run();
    return t;
  };
  const auto lower = run(GetParam().first);
  const auto upper = run(GetParam().second);
  EXPECT_EQ(lower->m.state.rgbValues, upper->m.state.rgbValues);
  EXPECT_EQ(lower->m.state.paletteValues, upper->m.state.paletteValues);
  EXPECT_EQ(lower->m.adapter.pixels, upper->m.adapter.pixels);
  EXPECT_EQ(lower->Stored(), upper->Stored());
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(TextRow(lower->m.adapter, row), TextRow(upper->m.adapter, row)) << row;
  }
}

INSTANTIATE_TEST_SUITE_P(Mode13, LowerCaseKey,
                         ::testing::Values(std::pair{"a", "A"}, std::pair{"b", "B"},
                                           std::pair{"c2{Enter}", "C2{Enter}"},
                                           std::pair{"d200{Enter}", "D200{Enter}"},
                                           std::pair{"e", "E"}, std::pair{"f9{Enter}", "F9{Enter}"},
                                           std::pair{"g", "G"}, std::pair{"b{Esc}", "B{Esc}"}));

TEST(PaletteToolsKeys, ViewShowsThePictureUntilAKey) {
  ToolsRun viewing("G");
  viewing.Paint(30, 30, 200, 150, 9);
  EXPECT_FALSE(viewing.Run());  // stops in the wait for a key
  EXPECT_EQ(viewing.m.adapter.pixels, viewing.before.pixels);

  ToolsRun back("Gx");
  back.Paint(30, 30, 200, 150, 9);
  EXPECT_FALSE(back.Run());  // the key ends the view; the menu is back
  EXPECT_EQ(TextRow(back.m.adapter, 13), "A> Eliminate unused colors");
  EXPECT_EQ(back.m.state.rgbValues, back.before.rgbValues);
}

TEST(PaletteToolsKeys, EscReturnsWithThePicture) {
  ToolsRun t("{Esc}");
  t.Paint(30, 30, 200, 150, 9);
  EXPECT_TRUE(t.Run());
  EXPECT_EQ(t.m.adapter.pixels, t.before.pixels);
  EXPECT_EQ(t.m.state.rgbValues, t.before.rgbValues);
  EXPECT_EQ(t.m.state.paletteValues, t.before.paletteValues);
}

// --- A, B, E, F keep the look ---------------------------------------------------------

enum class PictureKind { kOneColour, kSomeColours, kAllColours, kAllBlack };

// A picture of random pixels over random entries with random components.
void PaintRandomPicture(ToolsRun& t, PictureKind kind) {
  std::mt19937 random(2024);
  std::uniform_int_distribution<int> component(0, 63);
  for (int c = 0; c < 256; ++c) {
    t.SetRgb(c, kind == PictureKind::kAllBlack
                    ? kBlack
                    : MakeRgb(component(random), component(random), component(random)));
  }
  std::vector<int> entries(256);
  for (int c = 0; c < 256; ++c) entries[static_cast<std::size_t>(c)] = c;
  std::shuffle(entries.begin(), entries.end(), random);
  const std::size_t used = kind == PictureKind::kOneColour     ? 1
                           : kind == PictureKind::kSomeColours ? 150
                                                               : 256;
  entries.resize(used);
  std::uniform_int_distribution<std::size_t> pick(0, used - 1);
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      // Every used entry at least once, the rest at random.
      const std::size_t k = static_cast<std::size_t>(y * 320 + x);
      t.m.gfx.SetPixel(x, y, entries[k < used ? k : pick(random)]);
    }
  }
}

using LookCase = std::tuple<PictureKind, const char*>;

void PrintTo(const LookCase& c, std::ostream* out) {
  const char* kinds[] = {"one colour", "some colours", "all colours", "all black"};
  *out << kinds[static_cast<int>(std::get<0>(c))] << ", keys " << std::get<1>(c);
}

std::string LookCaseName(const LookCase& c, std::size_t index) {
  const char* kinds[] = {"OneColour", "SomeColours", "AllColours", "AllBlack"};
  std::string name = kinds[static_cast<int>(std::get<0>(c))];
  for (char k : std::string(std::get<1>(c))) {
    if (std::isalnum(static_cast<unsigned char>(k))) name += k;
  }
  return name + "_" + std::to_string(index);
}

class KeepsTheLook : public ::testing::TestWithParam<LookCase> {};

TEST_P(KeepsTheLook, EveryPixelShowsTheSameColour) {
  const auto [kind, keys] = GetParam();
  ToolsRun t(std::string(keys) + "{Esc}");
  PaintRandomPicture(t, kind);
  ASSERT_TRUE(t.Run());
  const Snapshot after = t.Take();
  EXPECT_EQ(after.look, t.before.look);
  EXPECT_EQ(t.Stored(), after.pixels);
  ExpectTablesAgree(t);
  // No colour of the picture is black unless it was.
  for (std::size_t k = 0; k < after.pixels.size(); k += 97) {
    ASSERT_EQ(after.rgbValues[after.pixels[k]], t.before.rgbValues[t.before.pixels[k]]) << k;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Mode13, KeepsTheLook,
    ::testing::Combine(::testing::Values(PictureKind::kOneColour, PictureKind::kSomeColours,
                                         PictureKind::kAllColours, PictureKind::kAllBlack),
                       ::testing::Values("A", "B", "E", "F1{Enter} ", "F100{Enter} ", "AB",
                                         "BF37{Enter}{Space}", "F7{Enter} B", "EGxF300{Enter} ")),
    [](const auto& testInfo) { return LookCaseName(testInfo.param, testInfo.index); });

TEST(EliminateUnused, OneColourPictureClearsTheOther255Entries) {
  ToolsRun t("A{Esc}");
  t.Paint(0, 0, 319, 199, 77);
  ASSERT_TRUE(t.Run());
  ExpectOnlyEntries(t, {{77, DistinctColour(77)}});
  ExpectTablesAgree(t);
  EXPECT_EQ(t.m.adapter.pixels, t.before.pixels);
}

TEST(CompressPalette, OneColourMovesToEntry0) {
  ToolsRun t("B{Esc}");
  t.Paint(0, 0, 319, 199, 77);
  ASSERT_TRUE(t.Run());
  ExpectEntries(t, {{0, DistinctColour(77)}, {77, kBlack}});
  ExpectTablesAgree(t);
  ExpectRecoloured(t, [](int) { return 0; });
}

TEST(CompressPalette, UsedColoursKeepTheirOrder) {
  ToolsRun t("B{Esc}");
  t.Paint(0, 0, 319, 199, 200);
  t.Paint(0, 0, 9, 9, 3);
  t.Paint(50, 50, 52, 52, 1);  // already low: 1 moves down to 0 all the same
  t.Paint(100, 0, 100, 199, 120);
  ASSERT_TRUE(t.Run());
  ExpectEntries(t, {{0, DistinctColour(1)},
                    {1, DistinctColour(3)},
                    {2, DistinctColour(120)},
                    {3, DistinctColour(200)},
                    {120, kBlack},
                    {200, kBlack}});
  ExpectRecoloured(t, [](int c) { return c == 1 ? 0 : c == 3 ? 1 : c == 120 ? 2 : 3; });
}

// --- C, combine similar colours -------------------------------------------------------

struct CombineCase {
  const char* name;
  const char* range;
  std::vector<std::pair<int, int>> merged;  // colour -> the colour it joined
};

void PrintTo(const CombineCase& c, std::ostream* out) {
  *out << c.name;
}

class CombineSimilar : public ::testing::TestWithParam<CombineCase> {};

TEST_P(CombineSimilar, JoinsWithinTheRangeOfTheSurvivingColour) {
  const CombineCase& c = GetParam();
  ToolsRun t(std::string("C") + c.range + "{Enter}{Esc}");
  // 9 is within 2 of 5; 40 is within 2 of 9 but 4 from 5, and 9 has joined 5.
  t.SetRgb(5, MakeRgb(10, 10, 10));
  t.SetRgb(9, MakeRgb(12, 11, 10));
  t.SetRgb(20, MakeRgb(10, 10, 10));
  t.SetRgb(40, MakeRgb(14, 10, 10));
  t.SetRgb(60, MakeRgb(50, 60, 0));
  t.Paint(0, 0, 319, 199, 60);
  t.Paint(0, 0, 49, 49, 5);
  t.Paint(60, 0, 109, 49, 9);
  t.Paint(120, 0, 169, 49, 20);
  t.Paint(180, 0, 229, 49, 40);
  ASSERT_TRUE(t.Run());
  std::vector<int> target(256);
  for (int k = 0; k < 256; ++k) target[static_cast<std::size_t>(k)] = k;
  for (const auto& [from, to] : c.merged) target[static_cast<std::size_t>(from)] = to;
  ExpectRecoloured(t, [&](int old) { return target[static_cast<std::size_t>(old)]; });
  for (int k = 0; k < 256; ++k) {
    const bool joined = target[static_cast<std::size_t>(k)] != k;
    const Rgb6 expected = joined ? kBlack : t.before.rgbValues[static_cast<std::size_t>(k)];
    EXPECT_EQ(t.RgbOf(k), expected) << k;
  }
  ExpectTablesAgree(t);
  // The look changed only where colours were joined.
  const Snapshot after = t.Take();
  for (std::size_t k = 0; k < after.pixels.size(); ++k) {
    const int old = t.before.pixels[k];
    if (target[static_cast<std::size_t>(old)] == old) {
      ASSERT_EQ(after.look[k], t.before.look[k]);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Mode13, CombineSimilar,
    ::testing::Values(CombineCase{"Zero", "0", {{20, 5}}},
                      CombineCase{"Two", "2", {{9, 5}, {20, 5}}},
                      CombineCase{"Four", "4", {{9, 5}, {20, 5}, {40, 5}}},
                      CombineCase{"SixtyThree", "63", {{9, 5}, {20, 5}, {40, 5}, {60, 5}}},
                      CombineCase{"Negative", "-1", {}}, CombineCase{"MostNegative", "-32768", {}},
                      CombineCase{"NotANumber", "x", {{20, 5}}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(CombineSimilar, AllColoursWithRange63JoinTheLowestUsed) {
  ToolsRun t("C63{Enter}{Esc}");
  PaintRandomPicture(t, PictureKind::kAllColours);
  ASSERT_TRUE(t.Run());
  ExpectRecoloured(t, [](int) { return 0; });
  ExpectOnlyEntries(t, {{0, t.before.rgbValues[0]}});
}

// --- D, fold rarely used colours ------------------------------------------------------

TEST(EliminateRare, TheLowerOfTwoEquallyNearColoursIsTheTarget) {
  ToolsRun t("D100{Enter}{Esc}");
  t.SetRgb(40, MakeRgb(20, 20, 20));  // 10 pixels
  t.SetRgb(30, MakeRgb(22, 20, 20));  // 2 away
  t.SetRgb(50, MakeRgb(20, 18, 20));  // 2 away as well
  t.SetRgb(10, MakeRgb(40, 40, 40));
  t.Paint(0, 0, 319, 199, 10);
  t.Paint(0, 100, 99, 199, 50);
  t.Paint(200, 100, 299, 199, 30);
  t.PaintPixels(10, 40);
  ASSERT_TRUE(t.Run());
  ExpectRecoloured(t, [](int c) { return c == 40 ? 30 : c; });
  EXPECT_EQ(t.RgbOf(40), kBlack);
  EXPECT_EQ(t.RgbOf(30), (Rgb6{22, 20, 20}));
  EXPECT_EQ(t.RgbOf(50), (Rgb6{20, 18, 20}));
  EXPECT_EQ(t.m.state.colourCounts[40], 10);  // the counts stay as they were
  ExpectTablesAgree(t);
}

TEST(EliminateRare, ColoursFoldedIntoAFoldedColourFollowItsTarget) {
  ToolsRun t("D100{Enter}{Esc}");
  t.SetRgb(10, MakeRgb(20, 20, 20));  // rare; nearest is 20
  t.SetRgb(20, MakeRgb(21, 20, 20));  // rare too; nearest is 30
  t.SetRgb(30, MakeRgb(25, 20, 20));
  t.SetRgb(200, MakeRgb(60, 60, 60));
  t.Paint(0, 0, 319, 199, 200);
  t.Paint(0, 100, 159, 199, 30);
  t.PaintPixels(5, 10);
  t.Paint(300, 0, 304, 0, 20);
  ASSERT_TRUE(t.Run());
  ExpectRecoloured(t, [](int c) { return c == 10 || c == 20 ? 30 : c; });
  EXPECT_EQ(t.RgbOf(10), kBlack);
  EXPECT_EQ(t.RgbOf(20), kBlack);
  EXPECT_EQ(t.RgbOf(30), (Rgb6{25, 20, 20}));
}

class RareLimitBelowTwo : public ::testing::TestWithParam<const char*> {};

TEST_P(RareLimitBelowTwo, FoldsNothing) {
  ToolsRun t(std::string("D") + GetParam() + "{Enter}{Esc}");
  t.Paint(0, 0, 319, 199, 10);
  t.m.gfx.SetPixel(5, 5, 11);  // a colour of one pixel
  ASSERT_TRUE(t.Run());
  EXPECT_EQ(t.m.adapter.pixels, t.before.pixels);
  EXPECT_EQ(t.m.state.rgbValues, t.before.rgbValues);
  EXPECT_EQ(t.m.state.paletteValues, t.before.paletteValues);
}

INSTANTIATE_TEST_SUITE_P(Mode13, RareLimitBelowTwo, ::testing::Values("1", "0", "-7", "-32768"));

TEST(EliminateRare, AboveTheCountingLimitEveryColourIsRare) {
  // 10 folds into 20 and 20 into 30; 30 is then nearest to the cleared (0, 0, 0) of
  // 10 and 20, and takes the lower: everything ends in entry 10, black.
  ToolsRun t("D32767{Enter}{Esc}");
  t.SetRgb(10, MakeRgb(20, 20, 20));
  t.SetRgb(20, MakeRgb(21, 20, 20));
  t.SetRgb(30, MakeRgb(25, 20, 20));
  t.Paint(0, 0, 99, 199, 10);
  t.Paint(100, 0, 199, 199, 20);
  t.Paint(200, 0, 319, 199, 30);
  ASSERT_TRUE(t.Run());
  ExpectRecoloured(t, [](int) { return 10; });
  EXPECT_EQ(t.RgbOf(10), kBlack);
  EXPECT_EQ(t.RgbOf(20), kBlack);
  EXPECT_EQ(t.RgbOf(30), kBlack);
  ExpectTablesAgree(t);
}

TEST(EliminateRare, TheOnlyColourInUseStaysAsItIs) {
  // No other colour to fold into: the picture keeps its colour rather than taking
  // an entry that no pixel has.
  ToolsRun t("D32767{Enter}{Esc}");
  t.Paint(0, 0, 319, 199, 77);
  ASSERT_TRUE(t.Run());
  EXPECT_EQ(t.m.adapter.pixels, t.before.pixels);
  EXPECT_EQ(t.m.state.rgbValues, t.before.rgbValues);
  EXPECT_EQ(t.m.state.paletteValues, t.before.paletteValues);
}

TEST(EliminateRare, AfterAFoldTheLastColourFoldsIntoAClearedOne) {
  // 5 folds into 6 first; 6, then rare and with only the cleared 5 still counted
  // in use, folds into it: the whole picture takes entry 5, now black.
  ToolsRun t("D32767{Enter}{Esc}");
  t.Paint(0, 0, 319, 199, 6);
  t.PaintPixels(3, 5);
  ASSERT_TRUE(t.Run());
  ExpectRecoloured(t, [](int) { return 5; });
  EXPECT_EQ(t.RgbOf(5), kBlack);
  EXPECT_EQ(t.RgbOf(6), kBlack);
}

// --- F, remap to a new position ---------------------------------------------------------

// A picture of colours 5, 100 and 253.
void PaintThreeColours(ToolsRun& t) {
  t.Paint(0, 0, 319, 199, 100);
  t.Paint(0, 0, 49, 49, 253);
  t.Paint(100, 100, 149, 149, 5);
}

struct RefusalCase {
  const char* name;
  const char* start;
  std::vector<std::string> rows;  // from row 21, where the answer's line ends
  const char* countRow;           // the menu's row 21 afterwards
};

void PrintTo(const RefusalCase& c, std::ostream* out) {
  *out << c.name;
}

class RemapRefused : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(RemapRefused, SaysWhyAndChangesNothing) {
  const RefusalCase& c = GetParam();
  ToolsRun waiting(std::string("F") + c.start + "{Enter}");
  PaintThreeColours(waiting);
  EXPECT_FALSE(waiting.Run());  // stops in the wait for a key
  EXPECT_EQ(TextRow(waiting.m.adapter, 20), std::string("Starting Position:") + c.start);
  for (std::size_t k = 0; k < c.rows.size(); ++k) {
    EXPECT_EQ(TextRow(waiting.m.adapter, 21 + static_cast<int>(k)), c.rows[k]) << k;
  }

  ToolsRun after(std::string("F") + c.start + "{Enter}x");
  PaintThreeColours(after);
  EXPECT_FALSE(after.Run());  // back at the menu
  EXPECT_EQ(TextRow(after.m.adapter, 21), c.countRow);
  EXPECT_EQ(after.Stored(), after.before.pixels);
  EXPECT_EQ(after.m.state.rgbValues, after.before.rgbValues);
  EXPECT_EQ(after.m.state.paletteValues, after.before.paletteValues);
  ExpectTablesAgree(after);
}

INSTANTIATE_TEST_SUITE_P(
    Mode13, RemapRefused,
    ::testing::Values(
        RefusalCase{"Zero", "0", {"You must be stupid.", ""}, ""},
        RefusalCase{"NotANumber", "x", {"You must be stupid.", ""}, ""},
        RefusalCase{
            "MinusOne", "-1", {"The lowest number you can remap to is 1.", "Press any key..."}, ""},
        RefusalCase{"MostNegative",
                    "-32768",
                    {"The lowest number you can remap to is 1.", "Press any key..."},
                    ""},
        // 38 characters, then " 252 ." wraps at the 40th column.
        RefusalCase{"OneTooHigh",
                    "253",
                    {"The highest number you can remap to is 2", "52 .", "Press any key..."},
                    "Colors Used: 3"},
        RefusalCase{"PastTheTable",
                    "32767",
                    {"The highest number you can remap to is 2", "52 .", "Press any key..."},
                    "Colors Used: 3"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(RemapToNewPosition, WithEveryColourInUseNoStartFits) {
  ToolsRun t("F1{Enter}x");
  PaintRandomPicture(t, PictureKind::kAllColours);
  EXPECT_FALSE(t.Run());
  EXPECT_EQ(TextRow(t.m.adapter, 21), "Colors Used: 256");
  EXPECT_EQ(t.m.state.rgbValues, t.before.rgbValues);
  EXPECT_EQ(t.Stored(), t.before.pixels);

  ToolsRun message("F1{Enter}");
  PaintRandomPicture(message, PictureKind::kAllColours);
  EXPECT_FALSE(message.Run());
  EXPECT_EQ(TextRow(message.m.adapter, 21), "The highest number you can remap to is-1");
  EXPECT_EQ(TextRow(message.m.adapter, 22), " .");
}

TEST(RemapToNewPosition, TheHighestStartEndsTheBlockAt254) {
  ToolsRun t("F252{Enter}{Esc}");
  PaintThreeColours(t);
  ASSERT_TRUE(t.Run());
  // 253 (at or above the start) first, then 5 and 100 in their order.
  ExpectEntries(t, {{252, DistinctColour(253)},
                    {253, DistinctColour(5)},
                    {254, DistinctColour(100)},
                    {5, kBlack},
                    {100, kBlack}});
  ExpectRecoloured(t, [](int c) { return c == 253 ? 252 : c == 5 ? 253 : 254; });
  ExpectTablesAgree(t);
}

TEST(RemapToNewPosition, AColourAlreadyAtTheStartStaysThere) {
  ToolsRun t("F100{Enter}E{Esc}");
  PaintThreeColours(t);
  t.Paint(300, 190, 319, 199, 7);
  ASSERT_TRUE(t.Run());
  ExpectEntries(t, {{101, DistinctColour(253)},
                    {102, DistinctColour(5)},
                    {103, DistinctColour(7)},
                    {253, kBlack},
                    {5, kBlack},
                    {7, kBlack}});
  ExpectRecoloured(t, [](int c) { return c == 100 ? 100 : c == 253 ? 101 : c == 5 ? 102 : 103; });
}

// --- A refused prompt answer --------------------------------------------------------------

class PromptOverflow : public ::testing::TestWithParam<char> {};

TEST_P(PromptOverflow, TheHandlerBringsBackThePictureFromBeforeTheOption) {
  // B renumbers the colours first: the state to come back is the one after B.
  ToolsRun reference("B{Esc}");
  PaintThreeColours(reference);
  ASSERT_TRUE(reference.Run());
  ToggleCursor(reference.m.editor);  // as the handler shows it

  ToolsRun t(std::string("B") + GetParam() + "40000{Enter} ");
  PaintThreeColours(t);
  t.m.state.undoReady = true;
  const int code = ErrorOf([&] { t.Run(); });
  ASSERT_EQ(code, error_code::kOverflow);
  EXPECT_EQ(t.Stored(), reference.Stored());
  HandleError(t.m.editor, code);
  EXPECT_EQ(t.m.adapter.pixels, reference.m.adapter.pixels);
  EXPECT_EQ(t.m.state.rgbValues, reference.m.state.rgbValues);
  EXPECT_EQ(t.m.state.paletteValues, reference.m.state.paletteValues);
  // The handler re-applies attributes 1..255; attribute 0 keeps the mode's default
  // until the palette is applied again (leaving the menu, the palette tools).
  for (std::size_t i = 1; i < 256; ++i) EXPECT_EQ(t.m.adapter.dac[i], reference.m.adapter.dac[i]);
  EXPECT_EQ(t.m.adapter.dac[0], (Rgb6{0, 0, 0}));
  EXPECT_FALSE(t.m.state.undoReady);  // the snapshot has the colour numbers from before B
}

INSTANTIATE_TEST_SUITE_P(Mode13, PromptOverflow, ::testing::Values('C', 'D', 'F'));

// --- Through the program --------------------------------------------------------------------

TEST(PaletteToolsProgram, F4OpensTheMenuAndEscReturnsWithoutUndo) {
  RunResult menu = RunKeys("6{F4}");
  EXPECT_EQ(TextRow(menu.adapter, 25), "Tintaver Environment v1.0");
  EXPECT_EQ(TextRow(menu.adapter, 19), "G> View the Picture");

  RunResult start = RunKeys("6L");
  RunResult back = RunKeys("6L{F4}e{Esc}");
  EXPECT_EQ(back.adapter.mode, 13);
  EXPECT_EQ(back.adapter.pixels, start.adapter.pixels);  // the picture and the cursor
  EXPECT_EQ(back.state.rgbValues, start.state.rgbValues);
  EXPECT_FALSE(back.state.undoReady);
}

class ProgramPromptOverflow : public ::testing::TestWithParam<const char*> {};

TEST_P(ProgramPromptOverflow, ReportsError6AndTheEditorGoesOn) {
  const std::string keys = std::string("6{F4}") + GetParam() + "{Enter}";
  RunResult waiting = RunKeys(keys);
  std::vector<std::string> rows;
  for (int row = 1; row <= 25; ++row) rows.push_back(TextRow(waiting.adapter, row));
  EXPECT_NE(std::find(rows.begin(), rows.end(), "Error # 6"), rows.end());
  EXPECT_NE(std::find(rows.begin(), rows.end(), "Press a key"), rows.end());

  RunResult start = RunKeys("6");
  RunResult after = RunKeys(keys + " {Right}");
  EXPECT_EQ(after.state.rgbValues, start.state.rgbValues);
  EXPECT_EQ(after.state.paletteValues, start.state.paletteValues);
  EXPECT_EQ(after.state.cursorX, start.state.cursorX + 10);  // the main loop runs
  EXPECT_EQ(PixelAt(after.adapter, start.state.cursorX + 10, start.state.cursorY), 15);
  EXPECT_EQ(PixelAt(after.adapter, start.state.cursorX, start.state.cursorY), 0);
}

INSTANTIATE_TEST_SUITE_P(Mode13, ProgramPromptOverflow,
                         ::testing::Values("C32768", "D99999", "F-40000"));

// The error handler leaves colour 0 as the mode sets it: after the error the tables
// are right, but colour 0 shows black until the palette is applied again, as going to
// the menu and back does.
TEST(PaletteToolsProgram, AfterAnOverflowColourZeroShowsBlackUntilThePaletteIsApplied) {
  support::TempFolder dir;
  const ModeTableRow& mode = ModeOfDigit(6);
  ColourTables tables = support::StartTables(mode);
  tables.rgbValues[0] = Rgb6{63, 0, 0};
  tables.paletteValues[0] = PackDacValue(63, 0, 0);
  support::WriteBytes(dir / "RED.PAL", EncodePaletteFile(mode, 160, 100, tables));
  const std::string red = "6{Esc}ERED{Enter}{Esc}";
  EXPECT_EQ(RunKeys(red, dir.Path()).adapter.dac[0], (Rgb6{63, 0, 0}));

  const RunResult after = RunKeys(red + "{F4}C32768{Enter} ", dir.Path());
  EXPECT_EQ(after.state.rgbValues[0], (Rgb6{63, 0, 0}));
  EXPECT_EQ(after.adapter.dac[0], (Rgb6{0, 0, 0}));
  EXPECT_EQ(RunKeys(red + "{F4}C32768{Enter} {Esc}{Esc}", dir.Path()).adapter.dac[0],
            (Rgb6{63, 0, 0}));
}

}  // namespace
}  // namespace vellamor
