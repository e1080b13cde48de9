// The history: Ctrl+Z and Ctrl+Y take the picture and its colours back and forward
// through every command that changed them, beside the one-level undo of "U".
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "app/main_loop.h"
#include "app/status_strip.h"
#include "core/history.h"
#include "tests/editor_fixture.h"
#include "tests/random_key_script.h"

namespace vellamor {
namespace {

using support::RunKeys;

// What a step keeps, as the screen shows it: the picture less the cursor, the
// editor's colours and the adapter's.
struct Look {
  std::vector<std::uint8_t> picture;
  std::vector<std::int32_t> paletteValues;
  std::vector<Rgb6> rgbValues;
  std::array<std::uint32_t, 16> registers{};
  std::array<Rgb6, 256> dac{};
  bool operator==(const Look&) const = default;
};

Look LookOf(const RunResult& r) {
  AdapterState screen = r.adapter;
  GraphicsServices(screen).Put(r.state.cursorX, r.state.cursorY, r.state.cursorImage,
                               PutAction::kXor);
  return {screen.pixels, r.state.paletteValues, r.state.rgbValues, r.adapter.paletteRegisters,
          r.adapter.dac};
}

// Each part on its own, so that a failure says which differs.
void ExpectSameLook(const Look& got, const Look& want) {
  EXPECT_TRUE(got.picture == want.picture) << "the picture differs";
  EXPECT_EQ(got.paletteValues, want.paletteValues);
  EXPECT_TRUE(got.rgbValues == want.rgbValues) << "rgbValues differ";
  EXPECT_EQ(got.registers, want.registers);
  EXPECT_TRUE(got.dac == want.dac) << "the DAC differs";
}

struct StepCase {
  const char* name;
  const char* digit;
  const char* setUp;    // keys before the command (their steps come first)
  const char* command;  // one step
};

void PrintTo(const StepCase& c, std::ostream* out) {
  *out << c.name;
}

// Moves the cursor beside a box, so that a region from there holds part of it.
constexpr const char* kBox = "B{Right*10}{Down*6}{Enter}{Left*12}{Up*8}";
constexpr const char* kRegion = "{Right*8}{Down*8}{Enter}";

class EveryKindOfStep : public ::testing::TestWithParam<StepCase> {};

TEST_P(EveryKindOfStep, GoesBackToExactlyBeforeAndForwardToExactlyAfter) {
  const StepCase& c = GetParam();
  support::TempFolder dir;
  const std::string before = std::string(c.digit) + c.setUp;
  const std::string after = before + c.command;
  const RunResult was = RunKeys(before, dir.Path());
  const RunResult done = RunKeys(after, dir.Path());
  const RunResult back = RunKeys(after + "{Ctrl+Z}", dir.Path());
  const RunResult forth = RunKeys(after + "{Ctrl+Z}{Ctrl+Y}", dir.Path());
  ASSERT_NE(LookOf(done), LookOf(was)) << "the command changed nothing";
  // A step is put back as the menu's return puts the picture back, and the screen
  // then shows the editor's colours: so it does after Esc, Esc.
  ExpectSameLook(LookOf(back), LookOf(RunKeys(before + "{Esc}{Esc}", dir.Path())));
  ExpectSameLook(LookOf(forth), LookOf(RunKeys(after + "{Esc}{Esc}", dir.Path())));
  EXPECT_EQ(back.bells + forth.bells, 2 * done.bells) << "no end of the history was reached";
  EXPECT_EQ(forth.state.history.StepsBack(), done.state.history.StepsBack());
  EXPECT_EQ(back.state.history.StepsBack() + 1, done.state.history.StepsBack());
  EXPECT_EQ(back.state.history.StepsForward(), 1u);
  // The original undo is left as the command left it.
  EXPECT_EQ(back.state.undoReady, done.state.undoReady);
  EXPECT_EQ(back.state.undoPixels, done.state.undoPixels);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, EveryKindOfStep,
    ::testing::Values(
        StepCase{"box", "6", "", "B{Right*5}{Down*5}{Enter}"}, StepCase{"dot", "5", "{Right}", "D"},
        StepCase{"chainSegment", "6", "L{Right*3}{Enter}", "{Down*2}{Enter}"},
        StepCase{"fill", "6", "B{Right*10}{Down*10}{Enter}{Left*5}{Up*5}", "F{Enter}"},
        StepCase{"cut", "6", kBox, "G{Right*8}{Down*8}{Shift+Enter}"},
        StepCase{"paste", "6", "B{Right*10}{Down*6}{Enter}{Left*12}{Up*8}G{Right*8}{Down*8}{Enter}",
                 "P{Right*3}{Enter}"},
        StepCase{"mirror", "6", kBox, "M{Right*8}{Down*8}{Enter}{Right}"},
        StepCase{"rotate", "6", kBox, "R{Right*8}{Down*8}{Enter}90{Enter}"},
        StepCase{"scale", "6", kBox, "S{Right*8}{Down*8}{Enter}2{Enter}2{Enter}"},
        StepCase{"ellipse", "5", "", "C{Right*2}{Enter}"},
        StepCase{"magnifier", "3", "L{Right*3}{Enter}", "Z{Enter}{Space}{Esc}"},
        StepCase{"text", "6", "", "WROMAN{Enter}Hi{Enter}4{Enter}"},
        StepCase{"spray", "6", "", "{F3}{Right*9}{Down*9}{Enter}"},
        StepCase{"intensity", "6", kBox, "{F5}{Right*8}{Down*8}{Enter}20{Enter}"},
        StepCase{"chooserColour", "6", "", "{F1}{Right}{Space}{Up*3}{Right}{Up}{Enter}"},
        StepCase{"paletteCompress", "6", kBox, "{F4}B{Esc}"},
        StepCase{"undo", "6", "B{Right*5}{Down*5}{Enter}", "U"},
        StepCase{"clearScreen", "5", "B{Right*5}{Down*5}{Enter}", "{Esc}A"},
        StepCase{"loadScreenFile", "5", "D{Esc}BPIC{Enter}{Esc}{Right*3}B{Down*4}{Enter}",
                 "{Esc}CPIC{Enter}{Esc}"},
        StepCase{"replacePalette", "6",
                 "{F1}{Right}{Space}{Up*3}{Right}{Up}{Enter}{Esc}DPAL{Enter}{Esc}"
                 "{F1}{Right}{Space}{Down*3}{Enter}",
                 "{Esc}EPAL{Enter}{Esc}"},
        StepCase{"mergePalette", "6",
                 "{F1}{Right}{Space}{Up*3}{Right}{Up}{Enter}{Esc}DPAL{Enter}{Esc}"
                 "{F1}{Right}{Space}{Down*3}{Enter}",
                 "{Esc}FPAL{Enter}{Esc}"}),
    [](const ::testing::TestParamInfo<StepCase>& param) { return std::string(param.param.name); });

TEST(History, TakesAChainBackOneSegmentAtATime) {
  const std::string chain = "6L{Right*3}{Enter}{Down*3}{Enter}{Left*5}{Enter}";
  const RunResult one = RunKeys("6L{Right*3}{Enter}{Down*3}");
  const RunResult two = RunKeys("6L{Right*3}{Enter}{Down*3}{Enter}{Left*5}");
  const RunResult none = RunKeys("6L{Right*3}");
  EXPECT_EQ(LookOf(RunKeys(chain + "{Ctrl+Z}")).picture, LookOf(two).picture);
  EXPECT_EQ(LookOf(RunKeys(chain + "{Ctrl+Z*2}")).picture, LookOf(one).picture);
  const RunResult all = RunKeys(chain + "{Ctrl+Z*3}");
  EXPECT_EQ(LookOf(all).picture, LookOf(none).picture);
  EXPECT_EQ(all.bells, 0);
  // One more is past the start: only the bell.
  const RunResult past = RunKeys(chain + "{Ctrl+Z*4}");
  EXPECT_EQ(LookOf(past), LookOf(all));
  EXPECT_EQ(past.bells, 1);
  EXPECT_EQ(past.state.history.StepsForward(), 3u);
}

TEST(History, AtEitherEndOnlyTheBellSounds) {
  const RunResult start = RunKeys("6{Right}");
  const RunResult back = RunKeys("6{Right}{Ctrl+Z}");
  const RunResult forth = RunKeys("6{Right}{Ctrl+Y}");
  EXPECT_EQ(LookOf(back), LookOf(start));
  EXPECT_EQ(LookOf(forth), LookOf(start));
  EXPECT_EQ(back.bells, 1);
  EXPECT_EQ(forth.bells, 1);
  EXPECT_EQ(back.state.cursorX, start.state.cursorX);
}

TEST(History, ANewChangeAfterGoingBackDropsTheStepsAhead) {
  const RunResult r = RunKeys("6B{Right*5}{Down*5}{Enter}{Ctrl+Z}{Left*9}D{Ctrl+Y}");
  const RunResult dotOnly = RunKeys("6{Right*5}{Down*5}{Left*9}D");
  EXPECT_EQ(LookOf(r).picture, LookOf(dotOnly).picture);
  EXPECT_EQ(r.bells, 1);
  EXPECT_EQ(r.state.history.StepsBack(), 1u);
  EXPECT_EQ(r.state.history.StepsForward(), 0u);
}

TEST(History, CtrlShiftZGoesForward) {
  const std::string box = "6B{Right*5}{Down*5}{Enter}";
  EXPECT_EQ(LookOf(RunKeys(box + "{Ctrl+Z}{Shift+Ctrl+Z}")), LookOf(RunKeys(box)));
}

// "U" keeps its own snapshot and rules: Ctrl+Z after U brings back what U took, and
// U after that does nothing, since U cleared undoReady.
TEST(History, UndoAndHistoryMixedKeepTheirOwnRules) {
  const std::string box = "6B{Right*5}{Down*5}{Enter}";
  const RunResult drawn = RunKeys(box);
  const RunResult undone = RunKeys(box + "U");
  const RunResult brought = RunKeys(box + "U{Ctrl+Z}");
  EXPECT_EQ(LookOf(brought).picture, LookOf(drawn).picture);
  EXPECT_FALSE(brought.state.undoReady);
  EXPECT_EQ(LookOf(RunKeys(box + "U{Ctrl+Z}U")).picture, LookOf(drawn).picture);
  // Ctrl+Z back over the box leaves undoReady set, and U then restores its snapshot,
  // the picture before the box, which is the one shown: nothing changes.
  const RunResult back = RunKeys(box + "{Ctrl+Z}");
  EXPECT_TRUE(back.state.undoReady);
  EXPECT_EQ(LookOf(RunKeys(box + "{Ctrl+Z}U")).picture, LookOf(undone).picture);
}

TEST(History, KeepsAHundredAndFiftySteps) {
  std::string keys = "5-";
  for (int i = 0; i < 150; ++i) keys += "{Right}D";
  const RunResult drawn = RunKeys(keys);
  EXPECT_EQ(drawn.state.history.StepsBack(), 150u);
  const RunResult back = RunKeys(keys + "{Ctrl+Z*150}");
  EXPECT_EQ(back.bells, 0);
  EXPECT_EQ(LookOf(back).picture, LookOf(RunKeys("5-{Right*150}")).picture);
  ExpectSameLook(LookOf(RunKeys(keys + "{Ctrl+Z*150}{Ctrl+Y*150}")),
                 LookOf(RunKeys(keys + "{Esc}{Esc}")));
}

// The menu and the palette tools stay open over several changes: each is a step.
TEST(History, EachChangeInOneStayOfTheMenuIsAStep) {
  support::TempFolder dir;
  // PAL holds the start palette, PIC a picture with a colour changed.
  const std::string setUp =
      "6{Esc}DPAL{Enter}{Esc}{F1}{Right}{Space}{Up*3}{Right}{Up}{Enter}{Esc}BPIC{Enter}{Esc}"
      "B{Right*5}{Down*5}{Enter}";
  const RunResult loaded = RunKeys(setUp + "{Esc}CPIC{Enter}{Esc}", dir.Path());
  const RunResult both = RunKeys(setUp + "{Esc}CPIC{Enter}EPAL{Enter}{Esc}", dir.Path());
  const RunResult back = RunKeys(setUp + "{Esc}CPIC{Enter}EPAL{Enter}{Esc}{Ctrl+Z}", dir.Path());
  ASSERT_NE(LookOf(both), LookOf(loaded));
  EXPECT_EQ(both.state.history.StepsBack(), loaded.state.history.StepsBack() + 1);
  ExpectSameLook(LookOf(back),
                 LookOf(RunKeys(setUp + "{Esc}CPIC{Enter}{Esc}{Esc}{Esc}", dir.Path())));
}

TEST(History, EachPaletteToolsOptionIsAStep) {
  const std::string setUp = std::string("6") + kBox + "{F1}{Up*5}{Enter}D{Right}D";
  const RunResult one = RunKeys(setUp + "{F4}B{Esc}");
  const RunResult two = RunKeys(setUp + "{F4}BF100{Enter}{Esc}");
  const RunResult back = RunKeys(setUp + "{F4}BF100{Enter}{Esc}{Ctrl+Z}");
  ASSERT_NE(LookOf(two), LookOf(one));
  EXPECT_EQ(two.state.history.StepsBack(), one.state.history.StepsBack() + 1);
  ExpectSameLook(LookOf(back), LookOf(RunKeys(setUp + "{F4}B{Esc}{Esc}{Esc}")));
}

// A command that ends in the error handler leaves what the handler leaves, and that
// is its step: Ctrl+Z then goes back to before the failed command.
TEST(History, AFailedCommandIsTheStepTheErrorHandlerLeaves) {
  support::TempFolder dir;
  {
    std::ofstream font(dir / "BIG.FNT", std::ios::binary);
    for (int i = 0; i < 95; ++i) font << "R40D40L40U40BR44\r\n";
  }
  const std::string before = "6B{Right*3}{Down*3}{Enter}{Left*9}";
  // Scale 0 is refused after the font has been read; a hundred large glyphs at scale
  // 255 draw off the screen until the drawing budget stops them.
  for (const std::string& failed : {std::string("WBIG{Enter}AB{Enter}0{Enter} "),
                                    "WBIG{Enter}" + std::string(100, 'A') + "{Enter}255{Enter} "}) {
    const RunResult was = RunKeys(before, dir.Path());
    const RunResult after = RunKeys(before + failed, dir.Path());
    const RunResult back = RunKeys(before + failed + "{Ctrl+Z}", dir.Path());
    if (LookOf(after).picture != LookOf(was).picture) {
      EXPECT_EQ(LookOf(back).picture, LookOf(was).picture) << failed;
    } else {
      // Nothing was left changed: the step taken back is the box.
      EXPECT_EQ(LookOf(back).picture, LookOf(RunKeys(before + "{Ctrl+Z}", dir.Path())).picture)
          << failed;
    }
    EXPECT_EQ(back.bells, 0) << failed;
  }
}

TEST(History, MovesAndKeysThatChangeNothingAreNoSteps) {
  const RunResult r = RunKeys("6{Right*3}+{Down}-UZ{Esc}{F4}{Esc}");
  EXPECT_EQ(r.state.history.StepsBack(), 0u);
}

// Under random keys, Ctrl+Z and Ctrl+Y among them, the history's present is always
// what the screen shows whenever the program waits in the main loop, so that going
// back starts from the picture the user sees.
class HistoryUnderRandomKeys : public ::testing::TestWithParam<int> {};

TEST_P(HistoryUnderRandomKeys, FollowsTheScreen) {
  const int digit = GetParam();
  const std::vector<std::string> history = {"{Ctrl+Z}", "{Ctrl+Z}", "{Ctrl+Y}", "{Ctrl+Z*5}",
                                            "{Ctrl+Y*3}"};
  const std::vector<std::string> mainLoop = OverlayLines(MainLoopKeys());
  int checked = 0;
  for (unsigned seed = 1; seed <= 36; ++seed) {
    support::TempFolder dir;
    const std::string keys =
        std::to_string(digit) +
        support::RandomKeyScript(seed * 89 + digit, 100 * static_cast<int>(1 + seed % 3), history) +
        "{Ctrl+Z*20}{Ctrl+Y*10}";
    RunResult r;
    ASSERT_NO_THROW(r = RunKeys(keys, dir.Path())) << keys;
    // The strip as last set tells whether the last frame was the main loop's.
    if (r.ended || r.statusView.overlay != mainLoop) continue;
    ++checked;
    EXPECT_TRUE(LookOf(r).picture == r.state.history.Picture()) << keys;
    EXPECT_EQ(HistoryColours({r.state.paletteValues, r.state.Mode().HasColourTables()
                                                         ? r.state.rgbValues
                                                         : std::vector<Rgb6>{}}),
              r.state.history.Colours())
        << keys;
  }
  EXPECT_GT(checked, 0);
}

INSTANTIATE_TEST_SUITE_P(AllModes, HistoryUnderRandomKeys, ::testing::Range(1, 7));

// The steps by themselves: the oldest go first when there are too many.
TEST(HistorySteps, DropTheOldestPastTheLimit) {
  AdapterState screen;
  GraphicsServices gfx(screen);
  gfx.SetMode(13);
  const HistoryColours colours{std::vector<std::int32_t>(256, 0), {}};
  History history;
  history.Start(screen, {}, colours);
  for (std::size_t i = 0; i < History::kMostSteps + 5; ++i) {
    gfx.SetPixel(static_cast<int>(i % 320), static_cast<int>(i / 320), 1);
    EXPECT_TRUE(history.Note(screen, {}, colours));
  }
  EXPECT_EQ(history.StepsBack(), History::kMostSteps);
  while (history.Back()) {
  }
  // The first five dots are older than every step kept.
  EXPECT_EQ(history.Picture()[4], 1);
  EXPECT_EQ(history.Picture()[5], 0);
  EXPECT_LT(history.StepBytes(), History::kMostSteps * 400);
}

TEST(HistorySteps, AScreenOfAnotherSizeStartsOver) {
  AdapterState screen;
  GraphicsServices gfx(screen);
  gfx.SetMode(13);
  const HistoryColours colours{std::vector<std::int32_t>(16, 0), {}};
  History history;
  history.Start(screen, {}, colours);
  gfx.SetPixel(3, 3, 5);
  EXPECT_TRUE(history.Note(screen, {}, colours));
  gfx.SetMode(9);
  EXPECT_FALSE(history.Note(screen, {}, colours));
  EXPECT_EQ(history.StepsBack(), 0u);
  EXPECT_EQ(history.Picture().size(), screen.pixels.size());
}

}  // namespace
}  // namespace vellamor
