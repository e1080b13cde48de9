// Closing the window with unsaved changes keeps the picture in RESCUE.scn: driven in
// process through the headless runner, whose {Close} ends the program as a window
// close does.
#include <gtest/gtest.h>

#include <signal.h>

#include <string>

#include "app/rescue.h"
#include "platform/end_signals.h"
#include "platform/errors.h"
#include "tests/editor_fixture.h"

namespace vellamor {
namespace {

using support::ReadBytes;
using support::RunKeys;
using support::TempFolder;
using support::WriteBytes;

// A chain of two lines from the centre: a picture that differs from the empty one.
const std::string kDrawing = "L{Right*4}{Enter}{Down*3}{Enter}";

std::string Digit(int digit) {
  return std::string(1, static_cast<char>('0' + digit));
}

// The run that loads a rescue file in the mode and goes back to the picture.
RunResult LoadBack(int digit, const std::string& name, const std::filesystem::path& dir) {
  return RunKeys(Digit(digit) + "{Esc}C" + name + "{Enter}{Esc}", dir);
}

void ExpectSamePicture(const RunResult& expected, const RunResult& actual) {
  EXPECT_EQ(actual.adapter.pixels, expected.adapter.pixels);
  EXPECT_EQ(actual.state.cursorX, expected.state.cursorX);
  EXPECT_EQ(actual.state.cursorY, expected.state.cursorY);
  EXPECT_EQ(actual.state.paletteValues, expected.state.paletteValues);
  EXPECT_EQ(actual.state.rgbValues, expected.state.rgbValues);
}

class RescueInEveryMode : public ::testing::TestWithParam<int> {};

TEST_P(RescueInEveryMode, KeepsTheDrawnPictureWithItsPaletteAndCursor) {
  TempFolder dir;
  const std::string keys = Digit(GetParam()) + kDrawing + "{Right*2}";
  const RunResult closed = RunKeys(keys + "{Close}", dir.Path());
  EXPECT_TRUE(closed.closed);
  EXPECT_FALSE(closed.ended);
  ASSERT_EQ(closed.rescue.outcome, RescueResult::Outcome::kWritten) << closed.rescue.message;
  EXPECT_EQ(closed.rescue.path, dir / "RESCUE.scn");
  EXPECT_NE(closed.rescue.message.find("RESCUE.scn"), std::string::npos);
  EXPECT_NE(closed.rescue.message.find("Esc, then C"), std::string::npos);

  ExpectSamePicture(RunKeys(keys, dir.Path()), LoadBack(GetParam(), "RESCUE", dir.Path()));
}

INSTANTIATE_TEST_SUITE_P(AllModes, RescueInEveryMode, ::testing::Range(1, 7));

// Scripts that close a picture with nothing unsaved.
class NothingToRescue : public ::testing::TestWithParam<const char*> {};

TEST_P(NothingToRescue, WritesNoFile) {
  TempFolder dir;
  // PIC.scn holds the drawing, for the scripts that load it.
  RunKeys("1" + kDrawing + "{Esc}BPIC{Enter}", dir.Path());
  const RunResult closed = RunKeys(std::string(GetParam()) + "{Close}", dir.Path());
  EXPECT_TRUE(closed.closed);
  EXPECT_EQ(closed.rescue.outcome, RescueResult::Outcome::kNotNeeded);
  EXPECT_TRUE(closed.rescue.message.empty());
  EXPECT_FALSE(std::filesystem::exists(dir / "RESCUE.scn"));
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, NothingToRescue,
    ::testing::Values("",                               // the mode menu
                      "1",                              // the empty start picture
                      "6{Right*5}{Up}{Esc}{Esc}",       // the cursor moved, the menu visited
                      "1L{Right*3}{Enter}U",            // a line taken back
                      "1D{Esc}BNEW{Enter}",             // just saved, in the menu
                      "1D{Esc}BNEW{Enter}{Esc}",        // just saved, back at the picture
                      "1{Esc}CPIC{Enter}",              // just loaded, in the menu
                      "1{Esc}CPIC{Enter}{Esc}{Left*9}"  // loaded, the cursor moved
                      ));

TEST(RescueOnClose, AChangeAfterASaveIsKept) {
  TempFolder dir;
  const std::string keys = "1D{Esc}BPIC{Enter}{Esc}{Right}D";
  EXPECT_EQ(RunKeys(keys + "{Close}", dir.Path()).rescue.outcome, RescueResult::Outcome::kWritten);
  ExpectSamePicture(RunKeys(keys, dir.Path()), LoadBack(1, "RESCUE", dir.Path()));
}

TEST(RescueOnClose, InTheMenuTheHeldPictureIsKept) {
  TempFolder dir;
  RunKeys("3" + kDrawing + "{Esc}BPIC{Enter}", dir.Path());
  // A load in the menu replaces the held picture; the clear before it is gone with it.
  const std::string keys = "3D{Esc}A{Up}D{Esc}CPIC{Enter}";
  EXPECT_EQ(RunKeys(keys + "{Close}", dir.Path()).rescue.outcome,
            RescueResult::Outcome::kNotNeeded);
  // A change, then the menu: the picture held for the user is kept, not the menu.
  EXPECT_EQ(RunKeys("3" + kDrawing + "{Esc}{Close}", dir.Path()).rescue.outcome,
            RescueResult::Outcome::kWritten);
  ExpectSamePicture(RunKeys("3" + kDrawing, dir.Path()), LoadBack(3, "RESCUE", dir.Path()));
}

TEST(RescueOnClose, InsideAToolThePictureAsLastShownIsKept) {
  TempFolder dir;
  // The colour chooser covers the picture with its panel; the rescue has none of it.
  EXPECT_EQ(RunKeys("4" + kDrawing + "{F1}{Close}", dir.Path()).rescue.outcome,
            RescueResult::Outcome::kWritten);
  ExpectSamePicture(RunKeys("4" + kDrawing, dir.Path()), LoadBack(4, "RESCUE", dir.Path()));
}

TEST(RescueOnClose, NothingAfterChoosingNotToSave) {
  TempFolder dir;
  const RunResult closed = RunKeys("1" + kDrawing + "{Esc}QN{Close}", dir.Path());
  EXPECT_TRUE(closed.closed);
  EXPECT_EQ(closed.rescue.outcome, RescueResult::Outcome::kNotNeeded);
  EXPECT_FALSE(std::filesystem::exists(dir / "RESCUE.scn"));
}

TEST(RescueOnClose, ScriptsThatRunOutRescueNothing) {
  TempFolder dir;
  const RunResult run = RunKeys("1" + kDrawing, dir.Path());
  EXPECT_FALSE(run.closed);
  EXPECT_FALSE(std::filesystem::exists(dir / "RESCUE.scn"));
}

TEST(RescueOnClose, ALaterRescueNeverReplacesAnEarlierOne) {
  TempFolder dir;
  RunKeys("1" + kDrawing + "{Close}", dir.Path());
  const std::vector<std::uint8_t> first = ReadBytes(dir / "RESCUE.scn");
  const RunResult second = RunKeys("1D{Close}", dir.Path());
  EXPECT_EQ(second.rescue.path, dir / "RESCUE1.scn");
  EXPECT_EQ(ReadBytes(dir / "RESCUE.scn"), first);
  ExpectSamePicture(RunKeys("1D", dir.Path()), LoadBack(1, "RESCUE1", dir.Path()));
}

TEST(RescueOnClose, ANameTakenInAnotherCaseIsTaken) {
  TempFolder dir;
  WriteBytes(dir / "rescue.scn", {1, 2, 3});
  WriteBytes(dir / "Rescue1.SCN", {4, 5, 6});
  EXPECT_EQ(FreeRescueName(dir.Path()), "RESCUE2.scn");
  EXPECT_EQ(RunKeys("1D{Close}", dir.Path()).rescue.path, dir / "RESCUE2.scn");
  EXPECT_EQ(ReadBytes(dir / "rescue.scn"), (std::vector<std::uint8_t>{1, 2, 3}));
}

TEST(RescueOnClose, WhenEveryNameIsTakenItSaysSoAndWritesNothing) {
  TempFolder dir;
  WriteBytes(dir / "RESCUE.scn", {9});
  for (int i = 1; i <= 99; ++i) WriteBytes(dir / ("RESCUE" + std::to_string(i) + ".scn"), {9});
  EXPECT_EQ(FreeRescueName(dir.Path()), "");
  const RunResult closed = RunKeys("1D{Close}", dir.Path());
  EXPECT_EQ(closed.rescue.outcome, RescueResult::Outcome::kFailed);
  EXPECT_NE(closed.rescue.message.find("all exist"), std::string::npos);
  EXPECT_EQ(ReadBytes(dir / "RESCUE.scn"), (std::vector<std::uint8_t>{9}));
  EXPECT_EQ(ReadBytes(dir / "RESCUE99.scn"), (std::vector<std::uint8_t>{9}));
}

TEST(RescueOnClose, AFolderThatCannotBeWrittenGivesAMessage) {
  TempFolder dir;
  const RunResult closed = RunKeys("1D{Close}", dir / "gone");
  EXPECT_EQ(closed.rescue.outcome, RescueResult::Outcome::kFailed);
  EXPECT_NE(closed.rescue.message.find("could not be kept"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir / "gone"));
}

TEST(RescueOnClose, TheHeadlessRunnerSaysWhereTheRescueWent) {
  TempFolder dir;
  const std::string command = std::string(VELLAMOR_HEADLESS_BINARY) + " --dir " +
                              dir.Path().string() + " --keys - 2>" + (dir / "err.txt").string() +
                              " <<'EOF'\n1D{Close}\nEOF";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::vector<std::uint8_t> err = ReadBytes(dir / "err.txt");
  const std::string message(err.begin(), err.end());
  EXPECT_NE(message.find((dir / "RESCUE.scn").string()), std::string::npos) << message;
}

TEST(KeyScript, CloseIsNoKeyAndEndsThePollThatReachesIt) {
  const std::vector<ScriptedKey> keys = ParseKeyScript("a{Close}b");
  ASSERT_EQ(keys.size(), 3u);
  EXPECT_TRUE(keys[1].close);
  HeadlessBackend backend(keys);
  EXPECT_EQ(backend.PollKey(), "a");
  EXPECT_FALSE(backend.CloseRequested());
  EXPECT_THROW(backend.WaitKey(), ProgramEnd);
  EXPECT_TRUE(backend.CloseRequested());
  EXPECT_THROW(backend.PollKey(), ProgramEnd);  // "b" is never read
  EXPECT_EQ(backend.KeysLeft(), 2u);
}

TEST(EndSignals, ASignalEndsTheNextPollAsAClose) {
  InstallEndSignalHandlers();
  HeadlessBackend backend(ParseKeyScript("ab"));
  EXPECT_EQ(backend.PollKey(), "a");
  ASSERT_EQ(::raise(SIGHUP), 0);  // the handler only notes it
  EXPECT_EQ(ReceivedEndSignal(), SIGHUP);
  EXPECT_THROW(backend.PollKey(), ProgramEnd);
  EXPECT_TRUE(backend.CloseRequested());
  ForgetEndSignal();
  EXPECT_EQ(ReceivedEndSignal(), 0);
}

}  // namespace
}  // namespace vellamor
