// The console's text output on the text screen and on graphics screens.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console_services.h"
#include "platform/errors.h"
#include "platform/fonts.h"
#include "platform/headless_backend.h"
#include "tests/editor_fixture.h"
#include "tests/error_of.h"

namespace vellamor {
namespace {

using support::TextRow;

// An adapter in one mode with a console over a key-less headless backend.
struct Machine {
  // The backend comes from its default initializer with an empty key list, and is built before
  // con, which needs it.
  explicit Machine(int mode) : gfx(adapter), con(gfx, backend, ConsoleConfig{}) {
    gfx.SetMode(mode);
  }
  HeadlessBackend backend{std::vector<ScriptedKey>{}};
  AdapterState adapter;
  GraphicsServices gfx;
  ConsoleServices con;
};

// Rows and columns count from 1, and a cell takes two bytes, the character first. Row 3, column 10
// is cell 2 * 80 + 9 = 169, so its character is at byte 338 and its attribute at 339.
std::uint8_t CharAt(const AdapterState& adapter, int row, int column) {
  return adapter.textMemory[static_cast<std::size_t>((row - 1) * kTextColumns + column - 1) * 2];
}
std::uint8_t AttributeAt(const AdapterState& adapter, int row, int column) {
  return adapter
      .textMemory[static_cast<std::size_t>((row - 1) * kTextColumns + column - 1) * 2 + 1];
}

// Empty when the cell at (row, column) shows the glyph of `character` in
// foreground on background, pixel for pixel; else where it first differs.
std::string CellMismatch(const AdapterState& adapter, int row, int column, std::uint8_t character,
                         int foreground, int background) {
  // The cell height selects the font: 14 rows use the 8x14 table, and any other height is read
  // from the 8x8 one.
  const int height = adapter.geometry.cellHeight;
  for (int y = 0; y < height; ++y) {
    const std::uint8_t bits = height == 14 ? kFont8x14[character][y] : kFont8x8[character][y];
    for (int x = 0; x < 8; ++x) {
      // The top bit of a font row is the leftmost pixel, so the mask moves right as x grows.
      const int expected = (bits & (0x80 >> x)) ? foreground : background;
      const int px = (column - 1) * 8 + x;
      const int py = (row - 1) * height + y;
      const int shown = support::PixelAt(adapter, px, py);
      // The scan stops at the first wrong pixel and returns its place as text, so a test comparing
      // with "" shows that place when it fails.
      if (shown != expected) {
        return "pixel (" + std::to_string(px) + ", " + std::to_string(py) + ") is " +
               std::to_string(shown) + ", expected " + std::to_string(expected);
      }
    }
  }
  return "";
}

// The attribute byte holds the background in its high half and the foreground in its low half: 14
// on 1 is 0x1E. A foreground of 16 or more sets the blink bit: 31 is 16 + 15, so on background 4
// it gives 0x80 + 0x40 + 0x0F = 0xCF.
TEST(ConsoleText, PrintWritesCharacterAndAttributeBytesInTextMode) {
  Machine m(0);
  m.con.SetColour(14, 1);
  m.con.Locate(3, 10);
  m.con.Print("Hi", LineEnd::kStay);
  EXPECT_EQ(CharAt(m.adapter, 3, 10), 'H');
  EXPECT_EQ(CharAt(m.adapter, 3, 11), 'i');
  EXPECT_EQ(AttributeAt(m.adapter, 3, 10), 0x1E);
  EXPECT_EQ(TextRow(m.adapter, 3), std::string(9, ' ') + "Hi");
  EXPECT_EQ(m.con.CursorColumn(), 12);
  m.con.SetColour(31, 4);  // blinking bright white on red
  m.con.Print("!", LineEnd::kStay);
  EXPECT_EQ(AttributeAt(m.adapter, 3, 12), 0xCF);
}

// ABC takes columns 78 to 80 and DE goes on in row 4. Print ends the line unless told kStay, which
// puts the cursor in row 5.
TEST(ConsoleText, PrintWrapsAtTheRightEdge) {
  Machine m(0);
  m.con.Locate(3, 78);
  m.con.Print("ABCDE");
  EXPECT_EQ(TextRow(m.adapter, 3), std::string(77, ' ') + "ABC");
  EXPECT_EQ(TextRow(m.adapter, 4), "DE");
  EXPECT_EQ(m.con.CursorRow(), 5);
  EXPECT_EQ(m.con.CursorColumn(), 1);
}

// A full row leaves the wrap pending. The next character or line end carries it out, and a line
// end uses it up instead of adding a second row.
TEST(ConsoleText, AFullRowMovesOnOnlyWhenMoreFollows) {
  Machine m(0);
  m.con.Locate(5, 1);
  m.con.Print(std::string(80, 'x'), LineEnd::kStay);
  EXPECT_EQ(m.con.CursorRow(), 5);
  m.con.Print("");  // the line end takes the cursor to row 6, not 7
  EXPECT_EQ(m.con.CursorRow(), 6);
  EXPECT_EQ(m.con.CursorColumn(), 1);
  m.con.Print(std::string(80, 'y'), LineEnd::kStay);
  m.con.Print("z", LineEnd::kStay);
  EXPECT_EQ(TextRow(m.adapter, 7), "z");
  EXPECT_EQ(m.con.CursorColumn(), 2);
}

// Filling the cell at row 25, column 80 must not scroll by itself, or a line drawn along the
// bottom would push "top" off the screen.
TEST(ConsoleText, AFullBottomRowDoesNotScrollUntilMoreFollows) {
  Machine m(0);
  m.con.Locate(1, 1);
  m.con.Print("top", LineEnd::kStay);
  m.con.Locate(25, 1);
  m.con.Print(std::string(80, '-'), LineEnd::kStay);
  EXPECT_EQ(TextRow(m.adapter, 1), "top");
  EXPECT_EQ(TextRow(m.adapter, 25), std::string(80, '-'));
}

// A carriage return followed by a line feed counts as one break; as two, it would put "two" in row
// 3.
TEST(ConsoleText, LineEndsInsideTheTextBreakTheLine) {
  Machine m(0);
  m.con.Print("one\r\ntwo\nthree", LineEnd::kStay);
  EXPECT_EQ(TextRow(m.adapter, 1), "one");
  EXPECT_EQ(TextRow(m.adapter, 2), "two");
  EXPECT_EQ(TextRow(m.adapter, 3), "three");
}

// SetTextArea moves the cursor to the first row of the area. The lines "one" to "three" fill rows
// 2 to 4, then the line ends after "three" and "four" each scroll once, which leaves "three" and
// "four" above a blank row. Rows 1 and 5 lie outside the area and stay.
TEST(ConsoleText, PrintingScrollsOnlyTheTextAreaInTextMode) {
  Machine m(0);
  m.con.Locate(1, 1);
  m.con.Print("header");
  m.con.Locate(5, 1);
  m.con.Print("footer");
  m.con.SetTextArea(2, 4);
  EXPECT_EQ(m.con.CursorRow(), 2);
  m.con.SetColour(7, 1);
  for (const char* line : {"one", "two", "three", "four"}) m.con.Print(line);
  EXPECT_EQ(TextRow(m.adapter, 1), "header");
  EXPECT_EQ(TextRow(m.adapter, 2), "three");
  EXPECT_EQ(TextRow(m.adapter, 3), "four");
  EXPECT_EQ(TextRow(m.adapter, 4), "");
  EXPECT_EQ(TextRow(m.adapter, 5), "footer");
  // The stored bytes are checked as well, because the row that scrolls in has to hold spaces in
  // the current colours: 7 on 1 is 0x17.
  EXPECT_EQ(CharAt(m.adapter, 2, 1), 't');
  EXPECT_EQ(CharAt(m.adapter, 4, 1), ' ');
  EXPECT_EQ(AttributeAt(m.adapter, 4, 80), 0x17);  // the new row is blank in the colours
  EXPECT_EQ(m.con.CursorRow(), 4);
}

// Rows 2 to 23 are cleared in the colours set just before, 15 on 1 or 0x1F. Row 24 is outside the
// area and keeps the 0x07 it had from the mode's start.
TEST(ConsoleText, ClearBlanksTheTextAreaAndHomesTheCursor) {
  Machine m(0);
  m.con.Locate(1, 1);
  m.con.Print("title");
  m.con.Locate(24, 1);
  m.con.Print("hint", LineEnd::kStay);
  m.con.Locate(10, 1);
  m.con.Print("page", LineEnd::kStay);
  m.con.SetTextArea(2, 23);
  m.con.SetColour(15, 1);
  m.con.Clear();
  EXPECT_EQ(TextRow(m.adapter, 1), "title");
  EXPECT_EQ(TextRow(m.adapter, 10), "");
  EXPECT_EQ(TextRow(m.adapter, 24), "hint");
  EXPECT_EQ(AttributeAt(m.adapter, 2, 1), 0x1F);
  EXPECT_EQ(AttributeAt(m.adapter, 23, 80), 0x1F);
  EXPECT_EQ(AttributeAt(m.adapter, 24, 80), 0x07);
  EXPECT_EQ(m.con.CursorRow(), 2);
  EXPECT_EQ(m.con.CursorColumn(), 1);
}

TEST(ConsoleText, LocateKeepsTheColumnWhenOnlyARowIsGiven) {
  Machine m(0);
  m.con.Locate(4, 17);
  m.con.Locate(9);
  EXPECT_EQ(m.con.CursorRow(), 9);
  EXPECT_EQ(m.con.CursorColumn(), 17);
}

struct LocateCase {
  int mode;
  int row;
  int column;
};
std::ostream& operator<<(std::ostream& out, const LocateCase& c) {
  return out << "mode " << c.mode << " (" << c.row << ", " << c.column << ")";
}

class LocateOutOfRange : public ::testing::TestWithParam<LocateCase> {};

TEST_P(LocateOutOfRange, IsAnIllegalFunctionCall) {
  Machine m(GetParam().mode);
  EXPECT_EQ(ErrorOf([&] { m.con.Locate(GetParam().row, GetParam().column); }), 5);
}

// Each case breaks one bound only. Column 41 fails in modes 1 and 13 because they have 40 columns,
// while row 25 is still allowed.
INSTANTIATE_TEST_SUITE_P(Cases, LocateOutOfRange,
                         ::testing::Values(LocateCase{0, 0, 1}, LocateCase{0, 26, 1},
                                           LocateCase{0, 1, 81}, LocateCase{1, 1, 41},
                                           LocateCase{13, 25, 41}, LocateCase{9, -3, 1}));

// Text mode takes foregrounds 0 to 31, the upper half blinking, but backgrounds only up to 15. On
// graphics screens the limit depends on the mode: 16 is refused in mode 7, and 255 is accepted in
// mode 13. ErrorOf gives 0 when nothing was raised.
TEST(ConsoleText, BadColoursAndTextAreasAreIllegalFunctionCalls) {
  Machine text(0);
  EXPECT_EQ(ErrorOf([&] { text.con.SetColour(32); }), 5);
  EXPECT_EQ(ErrorOf([&] { text.con.SetColour(-1); }), 5);
  EXPECT_EQ(ErrorOf([&] { text.con.SetColour(7, 16); }), 5);
  EXPECT_EQ(ErrorOf([&] { text.con.SetTextArea(0, 10); }), 5);
  EXPECT_EQ(ErrorOf([&] { text.con.SetTextArea(5, 4); }), 5);
  EXPECT_EQ(ErrorOf([&] { text.con.SetTextArea(1, 26); }), 5);
  Machine ega(7);
  EXPECT_EQ(ErrorOf([&] { ega.con.SetColour(16); }), 5);
  Machine vga(13);
  EXPECT_EQ(ErrorOf([&] { vga.con.SetColour(255); }), 0);
}

TEST(ConsoleText, ColumnsFollowTheScreenWidth) {
  for (int mode : {0, 2, 8, 9}) EXPECT_EQ(Machine(mode).con.Columns(), 80) << mode;
  for (int mode : {1, 7, 13}) EXPECT_EQ(Machine(mode).con.Columns(), 40) << mode;
}

// Graphics screens, every mode.
class ConsoleGraphicsText : public ::testing::TestWithParam<int> {};

TEST_P(ConsoleGraphicsText, GlyphsAreOpaqueInTheForegroundOnAttributeZero) {
  Machine m(GetParam());
  // Filling the screen with 1 first makes the glyph's cleared background visible and shows any
  // stray write beside the cell. Attribute 1 is used because even the two-colour mode 2 has it.
  std::fill(m.adapter.pixels.begin(), m.adapter.pixels.end(), std::uint8_t{1});
  m.con.SetColour(1);
  m.con.Locate(2, 3);
  const std::uint64_t before = m.adapter.frameSerial;
  m.con.Print("A", LineEnd::kStay);
  EXPECT_EQ(CellMismatch(m.adapter, 2, 3, 'A', 1, 0), "");
  EXPECT_EQ(TextRow(m.adapter, 2), "  A");
  EXPECT_GT(m.adapter.frameSerial, before);
  // Beside the cell nothing changed.
  const int h = m.adapter.geometry.cellHeight;
  // The cell at row 2, column 3 covers x 16 to 23 and y from h to 2h - 1, so these three pixels
  // touch it on the left, on the right and below.
  EXPECT_EQ(support::PixelAt(m.adapter, 15, h), 1);
  EXPECT_EQ(support::PixelAt(m.adapter, 24, h), 1);
  EXPECT_EQ(support::PixelAt(m.adapter, 16, 2 * h), 1);
}

// "one" and "two" take rows 10 and 11, and the full line of w fills row 12 without scrolling. Only
// the r that follows forces the wrap, and with it the single scroll that drops "one".
TEST_P(ConsoleGraphicsText, PrintingWrapsAndScrollsTheTextArea) {
  Machine m(GetParam());
  const int columns = m.con.Columns();
  m.con.Locate(20, 1);
  m.con.Print("below");
  m.con.SetTextArea(10, 12);
  m.con.Print("one");
  m.con.Print("two");
  m.con.Print(std::string(static_cast<std::size_t>(columns), 'w') + "rap", LineEnd::kStay);
  // "one" scrolled away; the wrapped line fills rows 11 and 12.
  EXPECT_EQ(TextRow(m.adapter, 10), "two");
  EXPECT_EQ(TextRow(m.adapter, 11), std::string(static_cast<std::size_t>(columns), 'w'));
  EXPECT_EQ(TextRow(m.adapter, 12), "rap");
  EXPECT_EQ(TextRow(m.adapter, 20), "below");
  EXPECT_EQ(m.con.CursorRow(), 12);
  // The pixels moved with the characters; the freshly scrolled-in row is cleared.
  EXPECT_EQ(CellMismatch(m.adapter, 10, 1, 't', m.adapter.text.foreground, 0), "");
  EXPECT_EQ(CellMismatch(m.adapter, 11, columns, 'w', m.adapter.text.foreground, 0), "");
  EXPECT_EQ(CellMismatch(m.adapter, 12, 1, 'r', m.adapter.text.foreground, 0), "");
  // Ending the line in the bottom row scrolls once more: "rap" moves up to row 11 and row 12
  // becomes empty.
  m.con.Print("");
  // With both colours 0 the glyph does not matter, and the check simply asks for an all-zero cell.
  EXPECT_EQ(CellMismatch(m.adapter, 12, 1, ' ', 0, 0), "");
  EXPECT_EQ(CellMismatch(m.adapter, 11, 1, 'r', m.adapter.text.foreground, 0), "");
  EXPECT_EQ(CellMismatch(m.adapter, 20, 1, 'b', m.adapter.text.foreground, 0), "");
  EXPECT_EQ(CellMismatch(m.adapter, 9, 1, ' ', 0, 0), "");
}

// Text rows 3 and 4 cover pixel rows 2h to 4h - 1, which is 16 to 31 for 8-row cells and 28 to 55
// for 14-row cells. The four probes sit on both sides of each edge.
TEST_P(ConsoleGraphicsText, ClearEmptiesOnlyTheTextAreasPixelRows) {
  Machine m(GetParam());
  std::fill(m.adapter.pixels.begin(), m.adapter.pixels.end(), std::uint8_t{1});
  m.con.SetTextArea(3, 4);
  m.con.Clear();
  const int h = m.adapter.geometry.cellHeight;
  const int w = m.adapter.geometry.width;
  EXPECT_EQ(support::PixelAt(m.adapter, w - 1, 2 * h - 1), 1);
  EXPECT_EQ(support::PixelAt(m.adapter, 0, 2 * h), 0);
  EXPECT_EQ(support::PixelAt(m.adapter, w - 1, 4 * h - 1), 0);
  EXPECT_EQ(support::PixelAt(m.adapter, 0, 4 * h), 1);
  EXPECT_EQ(m.con.CursorRow(), 3);
}

INSTANTIATE_TEST_SUITE_P(Modes, ConsoleGraphicsText, ::testing::Values(1, 2, 7, 8, 9, 13));

struct ColourCase {
  int mode;
  int colour;
  int attribute;
};
std::ostream& operator<<(std::ostream& out, const ColourCase& c) {
  return out << "mode " << c.mode << " colour " << c.colour;
}

class ConsoleGlyphColour : public ::testing::TestWithParam<ColourCase> {};

// A colour above the mode's highest attribute is limited to it, not cut down to its low bits: 12
// in mode 2 must show as 1, where masking with 1 would give 0. Colour 0 stays 0.
TEST_P(ConsoleGlyphColour, ColoursAboveTheHighestAttributeShowAsIt) {
  Machine m(GetParam().mode);
  m.con.SetColour(GetParam().colour);
  m.con.Print(std::string(1, '\xDB'), LineEnd::kStay);  // full block
  EXPECT_EQ(support::PixelAt(m.adapter, 0, 0), GetParam().attribute);
}

INSTANTIATE_TEST_SUITE_P(Cases, ConsoleGlyphColour,
                         ::testing::Values(ColourCase{1, 15, 3}, ColourCase{1, 2, 2},
                                           ColourCase{2, 12, 1}, ColourCase{2, 0, 0},
                                           ColourCase{7, 12, 12}, ColourCase{13, 200, 200}));

// The last cell spans x 632 to 639 and y 24 * 14 = 336 to 349, so it ends exactly in the corner of
// the screen. Pixel row 335 belongs to text row 24 and must stay empty.
TEST(ConsoleText, TheTallScreenUses14RowCells) {
  Machine m(9);
  m.con.Locate(25, 80);
  m.con.Print(std::string(1, '\xDB'), LineEnd::kStay);
  EXPECT_EQ(support::PixelAt(m.adapter, 639, 349), 15);
  EXPECT_EQ(support::PixelAt(m.adapter, 632, 336), 15);
  EXPECT_EQ(support::PixelAt(m.adapter, 632, 335), 0);
}

// A space has no ink, so its first pixel shows the background alone. Unlike a foreground, a
// background the mode lacks is not limited to the highest attribute: 9 in mode 1 shows as 0, and
// no error is raised.
TEST(ConsoleText, GlyphBackgroundIsTheBackgroundAttributeWhenTheModeHasIt) {
  Machine m(7);
  m.con.SetColour(14, 4);
  m.con.Print(" ", LineEnd::kStay);
  EXPECT_EQ(support::PixelAt(m.adapter, 0, 0), 4);
  Machine cga(1);
  cga.con.SetColour(3, 9);  // 9 is no attribute of the 4-colour mode
  cga.con.Print(" ", LineEnd::kStay);
  EXPECT_EQ(support::PixelAt(cga.adapter, 0, 0), 0);
}

struct NumberCase {
  long value;
  const char* shown;
};
std::ostream& operator<<(std::ostream& out, const NumberCase& c) {
  return out << c.value;
}

class PrintNumberTest : public ::testing::TestWithParam<NumberCase> {};

// The brackets make the blank after the digits visible, since TextRow drops blanks at the end of a
// row.
TEST_P(PrintNumberTest, PrintsASignPlaceTheDigitsAndABlank) {
  Machine m(0);
  m.con.Print("[", LineEnd::kStay);
  m.con.PrintNumber(GetParam().value, LineEnd::kStay);
  m.con.Print("]", LineEnd::kStay);
  EXPECT_EQ(TextRow(m.adapter, 1), std::string("[") + GetParam().shown + "]");
}

// The last case is the lowest 32-bit value. Its positive counterpart does not fit in 32 bits, so
// code that negates the number before taking its digits would overflow here.
INSTANTIATE_TEST_SUITE_P(Cases, PrintNumberTest,
                         ::testing::Values(NumberCase{5, " 5 "}, NumberCase{-3, "-3 "},
                                           NumberCase{0, " 0 "}, NumberCase{32767, " 32767 "},
                                           NumberCase{-2147483648L, "-2147483648 "}));

struct PercentCase {
  double value;
  const char* shown;
};
std::ostream& operator<<(std::ostream& out, const PercentCase& c) {
  return out << c.value;
}

class PrintPercentTest : public ::testing::TestWithParam<PercentCase> {};

// The pattern has three places before the point and two after it, and a minus sign uses one of the
// three. A number that needs more places is printed in full behind a leading %.
TEST_P(PrintPercentTest, FollowsThePattern) {
  Machine m(0);
  m.con.PrintPercent(GetParam().value);
  EXPECT_EQ(TextRow(m.adapter, 1), GetParam().shown) << GetParam().value;
  EXPECT_EQ(m.con.CursorRow(), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrintPercentTest,
    ::testing::Values(PercentCase{12.345, " 12.35%"}, PercentCase{12345.6, "%12345.60%"},
                      PercentCase{100, "100.00%"}, PercentCase{0, "  0.00%"},
                      PercentCase{0.005, "  0.01%"}, PercentCase{99.999, "100.00%"},
                      PercentCase{999.995, "%1000.00%"}, PercentCase{-1.5, " -1.50%"},
                      PercentCase{-123.4, "%-123.40%"}, PercentCase{-0.001, "  0.00%"},
                      PercentCase{57.1428571, " 57.14%"}));

}  // namespace
}  // namespace vellamor
