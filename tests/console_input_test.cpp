// The console's keyboard, prompts, speaker and random numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "platform/console_services.h"
#include "platform/errors.h"
#include "platform/headless_backend.h"
#include "tests/editor_fixture.h"
#include "tests/error_of.h"

namespace vellamor {
namespace {

using support::TextRow;

// An adapter in one mode with a console whose keys come from a script.
struct Machine {
  // Members are built in declaration order, so gfx gets a constructed adapter and con gets a
  // constructed gfx and backend; keep con last. Without a keys argument the script is empty.
  explicit Machine(int mode, std::string_view keys = "")
      : backend(ParseKeyScript(keys)), gfx(adapter), con(gfx, backend, ConsoleConfig{}) {
    gfx.SetMode(mode);
  }
  HeadlessBackend backend;
  AdapterState adapter;
  GraphicsServices gfx;
  ConsoleServices con;
};

// The last poll finds the script used up, and that ends in ProgramEnd rather than an empty key.
TEST(ConsoleKeys, PollAndWaitReturnTheKeyStrings) {
  Machine m(0, "a{Up}{Enter}");
  EXPECT_EQ(m.con.PollKey(), "a");
  // The length is given because the string starts with a zero byte; from the bare literal
  // std::string would come out empty.
  EXPECT_EQ(m.con.WaitKey(), std::string("\0H", 2));
  EXPECT_EQ(m.con.WaitKey(), "\r");
  EXPECT_THROW(m.con.PollKey(), ProgramEnd);
}

// The shift state belongs to the key read last, so each check has to follow its own WaitKey.
TEST(ConsoleKeys, ShiftStateComesFromTheBackend) {
  Machine m(0, "a{Shift+Enter}");
  m.con.WaitKey();
  EXPECT_FALSE(m.con.ShiftHeld());
  m.con.WaitKey();
  EXPECT_TRUE(m.con.ShiftHeld());
}

// Backspace removes the c before d is typed, which leaves "abd". Enter then takes the cursor from
// row 3 to the start of row 4.
TEST(ConsolePrompt, EchoesAfterThePromptWithoutAQuestionMark) {
  Machine m(0, "abc{Bksp}d{Enter}");
  m.con.Locate(3, 1);
  EXPECT_EQ(m.con.PromptLine("Name:"), "abd");
  EXPECT_EQ(TextRow(m.adapter, 3), "Name:abd");
  EXPECT_EQ(m.con.CursorRow(), 4);
  EXPECT_EQ(m.con.CursorColumn(), 1);
}

TEST(ConsolePrompt, IgnoresExtendedAndControlKeysAndBackspaceOnAnEmptyLine) {
  Machine m(0, "{Bksp}a{Left}{Tab}{Esc}{Chr:1}b{F1}{Enter}");
  EXPECT_EQ(m.con.PromptLine(""), "ab");
  EXPECT_EQ(TextRow(m.adapter, 1), "ab");
}

TEST(ConsolePrompt, KeepsCharactersOfTheUpperHalfOfTheCodePage) {
  Machine m(0, "{Chr:130}{Chr:219}{Enter}");
  EXPECT_EQ(m.con.PromptLine(""), "\x82\xDB");
}

// The first backspace removes z from row 6, the second goes back up to column 80 of row 5 and
// removes y, so Q lands in column 80. Enter after that full row moves on by one row only, to row
// 6.
TEST(ConsolePrompt, BackspaceTakesBackCharactersAcrossAWrappedRow) {
  // x fills column 79, y column 80, z wraps to row 6.
  Machine m(0, "xyz{Bksp}{Bksp}Q{Enter}");
  m.con.Locate(5, 79);
  EXPECT_EQ(m.con.PromptLine(""), "xQ");
  EXPECT_EQ(TextRow(m.adapter, 5), std::string(78, ' ') + "xQ");
  EXPECT_EQ(TextRow(m.adapter, 6), "");
  EXPECT_EQ(m.con.CursorRow(), 6);
}

// After y fills column 80 nothing has wrapped yet, so the first backspace must clear column 80 and
// not 79. The second clears x, the third finds an empty line and does nothing, and Z lands in
// column 79.
TEST(ConsolePrompt, BackspaceAfterTheLastColumnErasesThatColumn) {
  Machine m(0, "xy{Bksp}{Bksp}{Bksp}Z{Enter}");
  m.con.Locate(5, 79);
  EXPECT_EQ(m.con.PromptLine(""), "Z");
  EXPECT_EQ(TextRow(m.adapter, 5), std::string(78, ' ') + "Z");
}

// In mode 1 the B covers x 8 to 15 of the top 8 pixel rows, and all of these must be back to 0.
// The ink count then proves that the A beside it was left alone.
TEST(ConsolePrompt, BackspaceErasesTheGlyphOnAGraphicsScreen) {
  Machine m(1, "AB{Bksp}{Enter}");
  EXPECT_EQ(m.con.PromptLine(""), "A");
  for (int y = 0; y < 8; ++y) {
    for (int x = 8; x < 16; ++x) ASSERT_EQ(support::PixelAt(m.adapter, x, y), 0) << x << "," << y;
  }
  int ink = 0;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) ink += support::PixelAt(m.adapter, x, y) != 0;
  }
  EXPECT_GT(ink, 0);
}

// The last 45 of the 300 keys are dropped without an echo, yet Enter still ends the line.
TEST(ConsolePrompt, TakesAtMost255Characters) {
  Machine m(0, std::string(300, 'k') + "{Enter}");
  EXPECT_EQ(m.con.PromptLine(""), std::string(255, 'k'));
  EXPECT_EQ(TextRow(m.adapter, 4), std::string(15, 'k'));  // 3 full rows and 15 more
  EXPECT_EQ(m.con.CursorRow(), 5);
}

TEST(ConsolePrompt, TextLosesBlanksAtBothEndsButALineKeepsThem) {
  Machine m(0, "  two words  {Enter}  two words  {Enter}");
  EXPECT_EQ(m.con.PromptText("?"), "two words");
  EXPECT_EQ(m.con.PromptLine("?"), "  two words  ");
}

struct IntegerCase {
  const char* typed;
  int value;
};
std::ostream& operator<<(std::ostream& out, const IntegerCase& c) {
  return out << '"' << c.typed << '"';
}

class PromptIntegerTest : public ::testing::TestWithParam<IntegerCase> {};

// A tie goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Text after the number is ignored,
// and input with no number at the start gives 0.
TEST_P(PromptIntegerTest, TakesTheNumberAtTheStartRoundedHalfToEven) {
  Machine m(0, std::string(GetParam().typed) + "{Enter}");
  EXPECT_EQ(m.con.PromptInteger("Angle:"), GetParam().value) << GetParam().typed;
}

// D works as an exponent letter like e, and an exponent without digits is dropped, so "12e" is 12.
// "-32768.5" is accepted because the tie rounds to -32768, which is still in range.
INSTANTIATE_TEST_SUITE_P(
    Cases, PromptIntegerTest,
    ::testing::Values(IntegerCase{"2.5", 2}, IntegerCase{"3.5", 4}, IntegerCase{"-2.5", -2},
                      IntegerCase{"abc", 0}, IntegerCase{"", 0}, IntegerCase{"  -12x", -12},
                      IntegerCase{"+7", 7}, IntegerCase{"1e3", 1000}, IntegerCase{"1.5D1", 15},
                      IntegerCase{"12e", 12}, IntegerCase{".5", 0}, IntegerCase{"32767", 32767},
                      IntegerCase{"-32768", -32768}, IntegerCase{"-32768.5", -32768}));

class PromptIntegerOverflow : public ::testing::TestWithParam<const char*> {};

// The range applies to the rounded value: 32767.5 ties to the even 32768 and so overflows.
TEST_P(PromptIntegerOverflow, IsError6) {
  Machine m(0, std::string(GetParam()) + "{Enter}");
  EXPECT_EQ(ErrorOf([&] { m.con.PromptInteger(""); }), 6) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Cases, PromptIntegerOverflow,
                         ::testing::Values("32768", "-32769", "32767.5", "1e10", "-99999"));

// 1d400 is beyond the largest double and raises error 6, while text without a number reads as 0.
TEST(ConsolePrompt, RealKeepsTheFraction) {
  Machine m(0, "2.5{Enter}-1.25e2{Enter}x{Enter}1d400{Enter}");
  EXPECT_DOUBLE_EQ(m.con.PromptReal(""), 2.5);
  EXPECT_DOUBLE_EQ(m.con.PromptReal(""), -125.0);
  EXPECT_DOUBLE_EQ(m.con.PromptReal(""), 0.0);
  EXPECT_EQ(ErrorOf([&] { m.con.PromptReal(""); }), 6);
}

// The second and third tones sit on the limits that are still accepted: 37 and 32767 Hz, 0 and
// 65535 ticks.
TEST(ConsoleSpeaker, TonesAndBellsReachTheBackend) {
  Machine m(0);
  m.con.Tone(440, 2);
  m.con.Tone(37, 0);
  m.con.Tone(32767, 65535);
  m.con.Bell();
  ASSERT_EQ(m.backend.Tones().size(), 3u);
  EXPECT_EQ(m.backend.Tones()[0].frequencyHz, 440);
  EXPECT_EQ(m.backend.Tones()[0].durationTicks, 2);
  EXPECT_EQ(m.backend.Bells(), 1);
}

// Limits hold for the unrounded values, so 36.9 fails although it would round to 37. NaN compares
// false with both limits, so a check that only asks "too low or too high" would let it through.
TEST(ConsoleSpeaker, TonesOutOfRangeAreIllegalFunctionCalls) {
  Machine m(0);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::pair<double, double> bad[] = {{36.9, 1},    {32768, 1}, {440, -0.5},
                                           {440, 65536}, {nan, 1},   {440, nan}};
  for (const auto& [hz, ticks] : bad) {
    EXPECT_EQ(ErrorOf([&] { m.con.Tone(hz, ticks); }), 5) << hz << " Hz, " << ticks;
  }
  EXPECT_TRUE(m.backend.Tones().empty());
}

// Two fresh consoles must give exactly equal draws. Each of the 10 buckets expects 2000 of the
// 20000 draws and must hold between 1800 and 2200, both ends excluded.
TEST(ConsoleRandom, RepeatEveryRunAndFillTheUnitInterval) {
  Machine first(0);
  Machine second(0);
  std::vector<int> buckets(10, 0);
  constexpr int kDraws = 20000;
  for (int i = 0; i < kDraws; ++i) {
    const double r = first.con.Random();
    ASSERT_EQ(r, second.con.Random()) << "draw " << i;
    // These two checks stop the test before a draw outside 0 to 1 could index past the buckets.
    ASSERT_GE(r, 0.0);
    ASSERT_LT(r, 1.0);
    ++buckets[static_cast<std::size_t>(r * 10)];
  }
  for (int count : buckets) {
    EXPECT_GT(count, kDraws / 10 * 9 / 10);
    EXPECT_LT(count, kDraws / 10 * 11 / 10);
  }
}

}  // namespace
}  // namespace vellamor
