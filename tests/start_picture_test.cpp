// Starting with a screen file or in a given mode, as the command line asks.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "app/start_picture.h"
#include "files/colour_file_layout.h"
#include "tests/editor_fixture.h"

namespace vellamor {
namespace {

using support::ReadBytes;
using support::RunKeys;
using support::TempFolder;
using support::WriteBytes;

RunResult RunWith(const StartPicture& picture, const std::string& keys,
                  const std::filesystem::path& dir) {
  RunOptions options{dir, VELLAMOR_STAGED_DATA, keys};
  options.startPicture = picture;
  return RunHeadless(options);
}

class StartWithFile : public ::testing::TestWithParam<int> {};

TEST_P(StartWithFile, ShowsThePictureAsAMenuLoadWould) {
  TempFolder dir;
  const std::string digit(1, static_cast<char>('0' + GetParam()));
  RunKeys(digit + "L{Right*5}{Enter}{Down*2}{Enter}{Left}{Esc}BPIC{Enter}", dir.Path());
  const StartPicture picture = OpenStartPicture(dir / "PIC.scn");
  EXPECT_EQ(picture.mode, &ModeOfDigit(GetParam()));
  EXPECT_EQ(picture.name, "PIC.scn");
  EXPECT_EQ(picture.folder, dir.Path());

  const RunResult started = RunWith(picture, "", dir.Path());
  const RunResult loaded = RunKeys(digit + "{Esc}CPIC{Enter}{Esc}", dir.Path());
  EXPECT_EQ(started.adapter.pixels, loaded.adapter.pixels);
  EXPECT_EQ(started.adapter.dac, loaded.adapter.dac);
  EXPECT_EQ(started.adapter.paletteRegisters, loaded.adapter.paletteRegisters);
  EXPECT_EQ(started.state.cursorX, loaded.state.cursorX);
  EXPECT_EQ(started.state.paletteValues, loaded.state.paletteValues);
  EXPECT_EQ(started.title, loaded.title);
  EXPECT_TRUE(started.title.ends_with(" - PIC.scn")) << started.title;
}

INSTANTIATE_TEST_SUITE_P(AllModes, StartWithFile, ::testing::Range(1, 7));

TEST(StartWithFile, KeysGoToThePictureAndACloseKeepsOnlyChanges) {
  TempFolder dir;
  RunKeys("1D{Esc}BPIC{Enter}", dir.Path());
  const StartPicture picture = OpenStartPicture(dir / "PIC.scn");
  EXPECT_EQ(RunWith(picture, "{Right*3}{Close}", dir.Path()).rescue.outcome,
            RescueResult::Outcome::kNotNeeded);
  const RunResult changed = RunWith(picture, "{Right*3}D{Close}", dir.Path());
  EXPECT_EQ(changed.rescue.outcome, RescueResult::Outcome::kWritten);
}

struct BadFile {
  const char* what;
  std::vector<std::uint8_t> bytes;
  const char* message;
};

TEST(OpenStartPicture, RefusesWhatCannotBeLoaded) {
  TempFolder dir;
  RunKeys("3D{Esc}BGOOD{Enter}", dir.Path());
  std::vector<std::uint8_t> good = ReadBytes(dir / "GOOD.scn");
  std::vector<std::uint8_t> damaged = good;
  damaged[ImageBlockStart(ModeOfDigit(3))] ^= 0xFF;  // the capture's width
  std::vector<std::uint8_t> shorter(good.begin(), good.begin() + 200);
  const std::vector<BadFile> cases = {
      {"empty", {}, "empty"},
      {"no mode", {3, 0, 1, 2}, "not a screen file"},
      {"short", shorter, "shorter"},
      {"damaged", damaged, "damaged"},
  };
  for (const BadFile& c : cases) {
    WriteBytes(dir / "BAD.scn", c.bytes);
    try {
      OpenStartPicture(dir / "BAD.scn");
      ADD_FAILURE() << c.what << " was accepted";
    } catch (const std::runtime_error& error) {
      const std::string message = error.what();
      EXPECT_NE(message.find("BAD.scn: "), std::string::npos) << message;
      EXPECT_NE(message.find(c.message), std::string::npos) << c.what << ": " << message;
      EXPECT_EQ(message.find('\n'), std::string::npos);
    }
  }
  EXPECT_THROW(OpenStartPicture(dir / "NONE.scn"), std::runtime_error);
  EXPECT_THROW(OpenStartPicture(dir.Path()), std::runtime_error);
}

TEST(StartInMode, SkipsTheModeMenu) {
  TempFolder dir;
  RunOptions options{dir.Path(), VELLAMOR_STAGED_DATA, "D"};
  options.startMode = 5;
  const RunResult run = RunHeadless(options);
  EXPECT_EQ(run.adapter.mode, 9);
  EXPECT_EQ(run.state.cursorX, 320);
  EXPECT_EQ(run.state.cursorY, 174);
  EXPECT_EQ(run.title, "Vellamor - 640 x 350, 16 of 64 colours - untitled *");
  const RunResult fromMenu = RunKeys("5D", dir.Path());
  EXPECT_EQ(run.adapter.pixels, fromMenu.adapter.pixels);
}

}  // namespace
}  // namespace vellamor
