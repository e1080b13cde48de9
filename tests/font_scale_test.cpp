// The shipped fonts drawn by the text tool at every scale from 1 to 16 and every
// quarter turn: a text leaves the pen where the glyphs' advances put it, each glyph
// of a text sits where it would drawn alone from there, the small scales still draw
// every character at its size, and strokes that meet at scale 4 still meet.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/editor_fixture.h"
#include "text/font_file.h"
#include "text/text_tool.h"

namespace vellamor {
namespace {

using support::EditorMachine;

struct FontCase {
  const char* name;
  int cellHeight;  // rows of the cell at scale 4
};

void PrintTo(const FontCase& c, std::ostream* out) {
  *out << c.name;
}

const FontCase kShippedFonts[] = {
    {"ROMAN", 33},  {"SCRIPT", 38}, {"GOTHIC", 33}, {"SERIF", 33},
    {"ITALIC", 33}, {"FUTURA", 33}, {"SMALL", 17},  {"SYSTEM", 8},
};

constexpr int kQuarterTurns[] = {0, 90, 180, 270};
constexpr int kLargestScale = 16;

struct Vec {
  int x = 0;
  int y = 0;
  bool operator==(const Vec&) const = default;
};

Vec operator+(Vec a, Vec b) {
  return {a.x + b.x, a.y + b.y};
}

std::ostream& operator<<(std::ostream& out, Vec v) {
  return out << "(" << v.x << ", " << v.y << ")";
}

// A part of the screen: columns left..right, rows top..bottom.
struct Box {
  int left = 0;
  int top = 0;
  int right = -1;
  int bottom = -1;
  bool Empty() const { return right < left || bottom < top; }
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
};

std::string PrintableCharacters() {
  std::string text;
  for (int c = 32; c <= 126; ++c) text += static_cast<char>(c);
  return text;
}

std::string Where(char c, int scale, int angle) {
  return std::string("character '") + c + "' at scale " + std::to_string(scale) + ", angle " +
         std::to_string(angle);
}

// A headless editor in the 640 x 200 mode, the largest aspect correction of the turned
// moves, with a shipped font loaded as the text tool loads it and colour 1 to draw in.
class FontScreen {
 public:
  explicit FontScreen(const FontCase& font) : machine_(2), cellHeight_(font.cellHeight) {
    loaded_ = LoadFontFile(machine_.editor, std::string(font.name) + ".FNT");
    machine_.state.drawColour = 1;
    if (!loaded_) return;
    for (int c = 32; c <= 126; ++c) {
      advances_.push_back(Draw(std::string(1, static_cast<char>(c)), 4, 0, Centre()).x);
    }
    Clear();
  }

  bool Loaded() const { return loaded_; }
  int Width() const { return machine_.gfx.Width(); }
  int Height() const { return machine_.gfx.Height(); }
  Vec Centre() const { return {Width() / 2, Height() / 2}; }
  const std::vector<std::uint8_t>& Pixels() const { return machine_.adapter.pixels; }
  bool Ink(int x, int y) const {
    return x >= 0 && y >= 0 && x < Width() && y < Height() &&
           Pixels()[static_cast<std::size_t>(y * Width() + x)] != 0;
  }
  void Clear() { std::fill(machine_.adapter.pixels.begin(), machine_.adapter.pixels.end(), 0); }

  // Draws text with the text tool's drawing from the pen position `from` at scale and
  // angle, over what the screen holds; returns how far the pen went.
  Vec Draw(std::string_view text, int scale, int angle, Vec from) {
    AdapterState& adapter = machine_.adapter;
    adapter.drawAngle = angle;
    adapter.penX = from.x;
    adapter.penY = from.y;
    DrawFontText(machine_.editor, text, scale);
    return {adapter.penX - from.x, adapter.penY - from.y};
  }

  // How far a blank move of (x, y) units takes the pen at scale and angle.
  Vec BlankMove(Vec units, int scale, int angle) {
    AdapterState& adapter = machine_.adapter;
    const Vec from = Centre();
    adapter.penX = from.x;
    adapter.penY = from.y;
    machine_.gfx.Draw("S" + std::to_string(scale) + "TA" + std::to_string(angle) + "BM" +
                      (units.x < 0 ? "-" : "+") + std::to_string(std::abs(units.x)) + "," +
                      std::to_string(units.y));
    return {adapter.penX - from.x, adapter.penY - from.y};
  }

  // What the character's advance (its pen move at scale 4) says the pen moves by.
  Vec Advance(char c, int scale, int angle) {
    return BlankMove({advances_[static_cast<std::size_t>(c - 32)], 0}, scale, angle);
  }

  // The character's cell turned and scaled, relative to the pen, and widened by a few
  // pixels for the truncation of the moves inside it.
  Box Cell(char c, int scale, int angle) {
    const int advance = advances_[static_cast<std::size_t>(c - 32)];
    Box box{0, 0, 0, 0};
    for (const Vec corner :
         {Vec{advance, 0}, Vec{0, cellHeight_ - 1}, Vec{advance, cellHeight_ - 1}}) {
      const Vec v = BlankMove(corner, scale, angle);
      box = {std::min(box.left, v.x), std::min(box.top, v.y), std::max(box.right, v.x),
             std::max(box.bottom, v.y)};
    }
    constexpr int kMargin = 4;
    return {box.left - kMargin, box.top - kMargin, box.right + kMargin, box.bottom + kMargin};
  }

  // The box around the ink inside `within`.
  Box InkBox(const Box& within) const {
    Box ink{within.right + 1, within.bottom + 1, within.left - 1, within.top - 1};
    for (int y = within.top; y <= within.bottom; ++y) {
      for (int x = within.left; x <= within.right; ++x) {
        if (!Ink(x, y)) continue;
        ink = {std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x),
               std::max(ink.bottom, y)};
      }
    }
    return ink;
  }

  // The pieces of ink inside `within` that touch each other, corners included.
  int Pieces(const Box& within) const {
    const int w = within.right - within.left + 1;
    const int h = within.bottom - within.top + 1;
    std::vector<bool> seen(static_cast<std::size_t>(w * h), false);
    const auto index = [&](int x, int y) {
      return static_cast<std::size_t>((y - within.top) * w + x - within.left);
    };
    int pieces = 0;
    std::vector<Vec> stack;
    for (int y = within.top; y <= within.bottom; ++y) {
      for (int x = within.left; x <= within.right; ++x) {
        if (!Ink(x, y) || seen[index(x, y)]) continue;
        ++pieces;
        seen[index(x, y)] = true;
        stack.push_back({x, y});
        while (!stack.empty()) {
          const Vec p = stack.back();
          stack.pop_back();
          for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
              const int nx = p.x + dx;
              const int ny = p.y + dy;
              if (nx < within.left || nx > within.right || ny < within.top || ny > within.bottom)
                continue;
              if (!Ink(nx, ny) || seen[index(nx, ny)]) continue;
              seen[index(nx, ny)] = true;
              stack.push_back({nx, ny});
            }
          }
        }
      }
    }
    return pieces;
  }

  // Draws text alone at scale 4 or the given scale, angle 0, and reports the ink's box
  // or pieces in a window around it; the screen is clear afterwards.
  template <typename Measure>
  auto Alone(std::string_view text, int scale, Measure measure) {
    Clear();
    constexpr Vec kStart{8, 8};
    const Vec move = Draw(text, scale, 0, kStart);
    const Box window{0, 0, std::min(Width() - 1, kStart.x + move.x + 16),
                     std::min(Height() - 1, kStart.y + cellHeight_ * scale / 4 + 16)};
    const auto result = measure(*this, window);
    Clear();
    return result;
  }

 private:
  EditorMachine machine_;
  int cellHeight_;
  bool loaded_ = false;
  std::vector<int> advances_;  // at scale 4, characters 32..126
};

// Whether every ink pixel of one screen has ink within one pixel in the other.
bool WithinOnePixel(const FontScreen& s, const std::vector<std::uint8_t>& a,
                    const std::vector<std::uint8_t>& b, Vec* fault) {
  const int w = s.Width();
  const int h = s.Height();
  const auto near = [&](const std::vector<std::uint8_t>& in, int x, int y) {
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        const int nx = x + dx;
        const int ny = y + dy;
        if (nx >= 0 && ny >= 0 && nx < w && ny < h && in[static_cast<std::size_t>(ny * w + nx)])
          return true;
      }
    }
    return false;
  };
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const std::size_t i = static_cast<std::size_t>(y * w + x);
      if (a[i] == b[i]) continue;
      if ((a[i] != 0 && !near(b, x, y)) || (b[i] != 0 && !near(a, x, y))) {
        *fault = {x, y};
        return false;
      }
    }
  }
  return true;
}

class FontAtEveryScale : public ::testing::TestWithParam<FontCase> {};

// Twice through the printable characters, the pen ends exactly where the glyphs'
// advances add up to: on the starting row for a line of text at angles 0 and 180, in
// the starting column at 90 and 270.
TEST_P(FontAtEveryScale, TextEndsWhereTheAdvancesSay) {
  FontScreen s(GetParam());
  ASSERT_TRUE(s.Loaded());
  const std::string text = PrintableCharacters() + PrintableCharacters();
  for (int scale = 1; scale <= kLargestScale; ++scale) {
    for (const int angle : kQuarterTurns) {
      Vec expected;
      for (const char c : text) expected = expected + s.Advance(c, scale, angle);
      const Vec moved = s.Draw(text, scale, angle, s.Centre());
      EXPECT_EQ(moved, expected) << "scale " << scale << ", angle " << angle;
      if (angle % 180 == 0) {
        EXPECT_EQ(moved.y, 0) << "scale " << scale << ", angle " << angle;
      } else {
        EXPECT_EQ(moved.x, 0) << "scale " << scale << ", angle " << angle;
      }
    }
  }
}

// The text is drawn a screenful at a time; every glyph's ink is within one pixel of
// the same glyph drawn alone from where the advances before it put it.
TEST_P(FontAtEveryScale, EveryGlyphSitsWhereItWouldDrawnAlone) {
  FontScreen s(GetParam());
  ASSERT_TRUE(s.Loaded());
  const std::string all = PrintableCharacters();
  constexpr int kBorder = 1;
  for (int scale = 1; scale <= kLargestScale; ++scale) {
    for (const int angle : kQuarterTurns) {
      // The first glyph starts where the text has the most room ahead of it.
      Box cells{0, 0, 0, 0};
      Vec way;
      for (const char c : all) {
        const Box cell = s.Cell(c, scale, angle);
        cells = {std::min(cells.left, cell.left), std::min(cells.top, cell.top),
                 std::max(cells.right, cell.right), std::max(cells.bottom, cell.bottom)};
        way = way + s.Advance(c, scale, angle);
      }
      const Vec first{way.x < 0 ? s.Width() - 1 - kBorder - cells.right : kBorder - cells.left,
                      way.y < 0 ? s.Height() - 1 - kBorder - cells.bottom : kBorder - cells.top};
      std::size_t next = 0;
      while (next < all.size()) {
        // As many glyphs as fit on the screen from there, each where the advances say.
        std::string text;
        std::vector<Vec> starts;
        Vec pen = first;
        while (next < all.size()) {
          const char c = all[next];
          const Box cell = s.Cell(c, scale, angle);
          const bool fits = pen.x + cell.left >= 0 && pen.y + cell.top >= 0 &&
                            pen.x + cell.right < s.Width() && pen.y + cell.bottom < s.Height();
          if (!fits) break;
          text += c;
          starts.push_back(pen);
          pen = pen + s.Advance(c, scale, angle);
          ++next;
        }
        ASSERT_FALSE(text.empty()) << Where(all[next], scale, angle) << " does not fit the screen";
        s.Clear();
        s.Draw(text, scale, angle, first);
        const std::vector<std::uint8_t> together = s.Pixels();
        s.Clear();
        for (std::size_t i = 0; i < text.size(); ++i) {
          s.Draw(text.substr(i, 1), scale, angle, starts[i]);
        }
        Vec fault;
        EXPECT_TRUE(WithinOnePixel(s, together, s.Pixels(), &fault))
            << "\"" << text << "\" at scale " << scale << ", angle " << angle << ": ink at "
            << fault << " is more than a pixel from the glyphs drawn alone";
      }
    }
  }
}

// Below scale 4 a glyph shrinks by the scale and keeps its shape's size: its ink
// spans at least its span at scale 4 times scale / 4, less the two pixels that the
// truncation of its ends may take.
TEST_P(FontAtEveryScale, SmallScalesDrawEveryCharacterAtItsSize) {
  FontScreen s(GetParam());
  ASSERT_TRUE(s.Loaded());
  const auto inkBox = [](const FontScreen& screen, const Box& window) {
    return screen.InkBox(window);
  };
  for (char c = 33; c <= 126; ++c) {
    const std::string text(1, c);
    const Box full = s.Alone(text, 4, inkBox);
    ASSERT_FALSE(full.Empty()) << Where(c, 4, 0);
    for (int scale = 1; scale < 4; ++scale) {
      const Box small = s.Alone(text, scale, inkBox);
      ASSERT_FALSE(small.Empty()) << Where(c, scale, 0) << " draws nothing";
      EXPECT_GE(small.Width(), full.Width() * scale / 4 - 2) << Where(c, scale, 0);
      EXPECT_GE(small.Height(), full.Height() * scale / 4 - 2) << Where(c, scale, 0);
    }
  }
}

// Below scale 4 no glyph falls apart into more pieces than it has at scale 4.
TEST_P(FontAtEveryScale, StrokesThatMeetStillMeetAtSmallScales) {
  FontScreen s(GetParam());
  ASSERT_TRUE(s.Loaded());
  const auto pieces = [](const FontScreen& screen, const Box& window) {
    return screen.Pieces(window);
  };
  for (char c = 33; c <= 126; ++c) {
    const std::string text(1, c);
    const int full = s.Alone(text, 4, pieces);
    for (int scale = 1; scale < 4; ++scale) {
      EXPECT_LE(s.Alone(text, scale, pieces), full) << Where(c, scale, 0);
    }
  }
}

std::string FontTestName(const ::testing::TestParamInfo<FontCase>& param) {
  return param.param.name;
}

INSTANTIATE_TEST_SUITE_P(Shipped, FontAtEveryScale, ::testing::ValuesIn(kShippedFonts),
                         FontTestName);

// Script letters that join at scale 4 join at every scale, and SYSTEM's runs keep every
// glyph in as many pieces as the 8 x 8 cell has.
struct JoinCase {
  FontCase font;
  std::vector<std::string> texts;
};

void PrintTo(const JoinCase& c, std::ostream* out) {
  *out << c.font.name;
}

std::vector<std::string> LowerCasePairs() {
  std::vector<std::string> pairs;
  for (char a = 'a'; a <= 'z'; ++a) {
    for (char b = 'a'; b <= 'z'; ++b) pairs.push_back(std::string{a, b});
  }
  return pairs;
}

std::vector<std::string> EachCharacter() {
  std::vector<std::string> texts;
  for (char c = 33; c <= 126; ++c) texts.emplace_back(1, c);
  return texts;
}

class JoinsAtEveryScale : public ::testing::TestWithParam<JoinCase> {};

TEST_P(JoinsAtEveryScale, HoldAsAtScaleFour) {
  FontScreen s(GetParam().font);
  ASSERT_TRUE(s.Loaded());
  const auto pieces = [](const FontScreen& screen, const Box& window) {
    return screen.Pieces(window);
  };
  for (const std::string& text : GetParam().texts) {
    const int full = s.Alone(text, 4, pieces);
    for (int scale = 1; scale <= kLargestScale; ++scale) {
      EXPECT_LE(s.Alone(text, scale, pieces), full) << "\"" << text << "\" at scale " << scale;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Shipped, JoinsAtEveryScale,
                         ::testing::Values(JoinCase{kShippedFonts[1], LowerCasePairs()},
                                           JoinCase{kShippedFonts[7], EachCharacter()}),
                         [](const ::testing::TestParamInfo<JoinCase>& param) {
                           return std::string(param.param.font.name);
                         });

}  // namespace
}  // namespace vellamor
