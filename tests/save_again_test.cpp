// Ctrl+S: the picture saved again to its screen file, as the menu's save writes it,
// with a notice in the title; with no file yet, the menu's save prompt.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/start_picture.h"
#include "tests/editor_fixture.h"
#include "tests/ordinary_user.h"

namespace vellamor {
namespace {

namespace fs = std::filesystem;
using support::ReadBytes;
using support::RunKeys;
using support::TempFolder;

constexpr const char* kMode1 = "Vellamor - 320 x 200, 4 colours - ";

struct AgainCase {
  const char* before;  // keys up to the save
  const char* name;    // the file both saves write
};

void PrintTo(const AgainCase& c, std::ostream* out) {
  *out << c.before;
}

class SaveAgain : public ::testing::TestWithParam<AgainCase> {};

// After a menu save (or load) and a change, Ctrl+S writes what saving over the same
// name from the menu writes, leaves the picture on the screen as it was, says so in
// the title, and the unsaved mark goes.
TEST_P(SaveAgain, WritesWhatTheMenusSaveWrites) {
  const std::string before = GetParam().before;
  const std::string name = GetParam().name;
  const std::string stem = name.substr(0, name.find('.'));
  TempFolder again;
  TempFolder menu;
  TempFolder plain;
  for (const TempFolder* dir : {&again, &menu, &plain}) {
    RunKeys("3L{Right*3}{Enter}{Esc}BOLD{Enter}", dir->Path());  // OLD.scn, for a load
  }
  const RunResult saved = RunKeys(before + "{Ctrl+S}", again.Path());
  const RunResult byMenu = RunKeys(before + "{Esc}B" + stem + "{Enter}", menu.Path());
  const RunResult unsaved = RunKeys(before, plain.Path());
  ASSERT_TRUE(fs::exists(menu / name));
  EXPECT_EQ(ReadBytes(again / name), ReadBytes(menu / name));
  EXPECT_EQ(saved.adapter.pixels, unsaved.adapter.pixels);
  EXPECT_EQ(saved.adapter.dac, unsaved.adapter.dac);
  EXPECT_EQ(saved.adapter.paletteRegisters, unsaved.adapter.paletteRegisters);
  EXPECT_EQ(saved.title, "Vellamor - saved " + name);
  EXPECT_EQ(unsaved.status.substr(unsaved.status.size() - name.size() - 2), name + " *");
  EXPECT_EQ(saved.status.substr(saved.status.size() - name.size()), name) << saved.status;

  // The notice lasts until the next key; the title then has no mark either.
  TempFolder later;
  RunKeys("3L{Right*3}{Enter}{Esc}BOLD{Enter}", later.Path());
  const RunResult moved = RunKeys(before + "{Ctrl+S}{Left}", later.Path());
  EXPECT_EQ(moved.title.substr(0, 10), "Vellamor -");
  EXPECT_EQ(moved.title.substr(moved.title.size() - name.size() - 3), " - " + name);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, SaveAgain,
    ::testing::Values(AgainCase{"1D{Esc}BPIC{Enter}{Esc}{Right}L{Down*3}{Enter}", "PIC.scn"},
                      AgainCase{"3{Esc}COLD{Enter}{Esc}{F1}{Up}{Right}{Up}{Enter}D", "OLD.scn"},
                      AgainCase{"6D{Esc}BVGA{Enter}{Esc}{F1}{Right*5}{Enter}{Up}D", "VGA.scn"},
                      AgainCase{"5{Esc}BBIG{Enter}{Esc}{Left}D{F4}{Down}D", "BIG.scn"}));

TEST(SaveAgainStartPicture, WritesTheFileTheProgramStartedWith) {
  TempFolder again;
  TempFolder menu;
  for (const TempFolder* dir : {&again, &menu}) {
    RunKeys("1L{Right*3}{Enter}{Esc}BSTART{Enter}", dir->Path());
  }
  const auto run = [](const TempFolder& dir, const std::string& keys) {
    RunOptions options{dir.Path(), VELLAMOR_STAGED_DATA, keys};
    options.startPicture = OpenStartPicture(dir / "START.scn");
    return RunHeadless(options);
  };
  const RunResult saved = run(again, "{Down}D{Ctrl+S}");
  run(menu, "{Down}D{Esc}BSTART{Enter}");
  EXPECT_EQ(ReadBytes(again / "START.scn"), ReadBytes(menu / "START.scn"));
  EXPECT_EQ(saved.title, "Vellamor - saved START.scn");
}

// With no screen file yet it is the menu's "B": the menu's screen with the save
// prompt, and back to the picture after it.
TEST(SaveAgainUntitled, AsksForANameAsTheMenusSaveDoes) {
  TempFolder dir;
  const RunResult asked = RunKeys("1D{Ctrl+S}", dir.Path());
  const RunResult menu = RunKeys("1D{Esc}B", dir.Path());
  EXPECT_EQ(asked.adapter.mode, 0);
  EXPECT_EQ(asked.adapter.textMemory, menu.adapter.textMemory);
  EXPECT_EQ(asked.status, menu.status);

  TempFolder again;
  TempFolder byMenu;
  const RunResult saved = RunKeys("1D{Ctrl+S}PIC{Enter}", again.Path());
  const RunResult shown = RunKeys("1D{Esc}BPIC{Enter}{Esc}", byMenu.Path());
  EXPECT_EQ(ReadBytes(again / "PIC.scn"), ReadBytes(byMenu / "PIC.scn"));
  EXPECT_EQ(saved.adapter.mode, shown.adapter.mode);
  EXPECT_EQ(saved.adapter.pixels, shown.adapter.pixels);
  EXPECT_EQ(saved.title, "Vellamor - saved PIC.scn");
  EXPECT_EQ(RunKeys("1D{Ctrl+S}PIC{Enter}{Right}", dir.Path()).title,
            std::string(kMode1) + "PIC.scn");

  // Nothing typed: no file, back to the picture as it was.
  TempFolder none;
  const RunResult givenUp = RunKeys("1D{Ctrl+S}{Enter}", none.Path());
  EXPECT_TRUE(fs::is_empty(none.Path()));
  EXPECT_EQ(givenUp.adapter.pixels, RunKeys("1D").adapter.pixels);
  EXPECT_EQ(givenUp.title, std::string(kMode1) + "untitled *");
}

// A write that fails goes to the error handler as the menu's save does: the message,
// a key, the picture back; the file and the picture are as they were.
TEST(SaveAgainFailure, AWriteProtectedFolderLosesNothing) {
  TempFolder dir;
  RunKeys("1D{Esc}BPIC{Enter}", dir.Path());
  const std::vector<std::uint8_t> before = ReadBytes(dir / "PIC.scn");
  const std::string change = "1{Esc}CPIC{Enter}{Esc}{Right}L{Down*2}{Enter}";
  RunResult failed, handled, menuFailed, unsaved;
  {
    const support::OrdinaryUser user(dir.Path());
    if (!user.Problem().empty()) GTEST_SKIP() << user.Problem();
    fs::permissions(dir.Path(), fs::perms::owner_read | fs::perms::owner_exec);
    failed = RunKeys(change + "{Ctrl+S}", dir.Path());
    menuFailed = RunKeys(change + "{Esc}BPIC{Enter}", dir.Path());
    handled = RunKeys(change + "{Ctrl+S}x", dir.Path());
    unsaved = RunKeys(change, dir.Path());
    fs::permissions(dir.Path(), fs::perms::owner_all);
  }
  EXPECT_EQ(failed.status, "Disk write protected. Press a key to go back to the picture.");
  EXPECT_EQ(failed.status, menuFailed.status);
  EXPECT_EQ(ReadBytes(dir / "PIC.scn"), before);
  EXPECT_EQ(std::vector<std::string>{"PIC.scn"}, [&] {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.Path())) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }());
  EXPECT_EQ(handled.adapter.pixels, unsaved.adapter.pixels);
  EXPECT_EQ(handled.title, std::string(kMode1) + "PIC.scn *");
  EXPECT_EQ(handled.status, unsaved.status);
}

}  // namespace
}  // namespace vellamor
