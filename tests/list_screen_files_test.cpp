// The file list beside the menu: names from the listing, the scrolling column, the
// key handed back.
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "files/list_screen_files.h"
#include "platform/errors.h"
#include "tests/editor_fixture.h"

namespace vellamor {
namespace {

using support::EditorMachine;
using support::ReadBytes;
using support::RunKeys;
using support::TempFolder;
using support::TextRow;
using support::WriteBytes;

const char* const kOptions[] = {"A> Clear Screen", "B> Save Screen",    "C> Load Screen",
                                "D> Save Palette", "E> Load Palette",   "F> Merge Palette",
                                "G> List Files",   "H> View the manual"};

// The menu's text screen, with the text cursor below the options, and a folder.
struct ListMachine {
  explicit ListMachine(const std::string& keys) : m(1, keys, dir.Path()) {
    m.gfx.SetMode(0);
    m.con.SetColour(9, 0);
    m.con.Locate(5, 1);
    for (const char* option : kOptions) m.con.Print(option);
  }

  void AddFiles(std::initializer_list<std::string> names) {
    for (const std::string& name : names) WriteBytes(dir / name, {1, 2, 3});
  }

  // Runs the list; returns the key it handed back, or "(stopped)" when the keys ran out.
  std::string Run() {
    std::string pattern = "*.scn";
    try {
      ListScreenFiles(m.editor, pattern);
    } catch (const ProgramEnd&) {
      return "(stopped)";
    }
    return pattern;
  }

  std::string Column(int row) const {
    return TextRow(m.adapter, row)
        .substr(std::min<std::size_t>(64, TextRow(m.adapter, row).size()));
  }

  TempFolder dir;
  EditorMachine m;
};

std::string Name(int i) {
  char text[16];
  std::snprintf(text, sizeof text, "P%03d.SCN", i);
  return text;
}

TEST(FileList, ShowsTheCountAndTheNamesInUpperCase) {
  ListMachine l("c");
  // One listing line holds all three names, blanks between them.
  l.AddFiles({"A.SCN", "B.scn", "pic1.scn", "OTHER.PAL", "notes.txt"});
  EXPECT_EQ(l.Run(), "c");
  EXPECT_EQ(TextRow(l.m.adapter, 5).substr(44, 14), " 3 files found");
  EXPECT_EQ(l.Column(5), "A.SCN");
  EXPECT_EQ(l.Column(6), "B.SCN");
  EXPECT_EQ(l.Column(7), "PIC1.SCN");
  for (int row = 8; row <= 19; ++row) EXPECT_EQ(l.Column(row), "") << "row " << row;
  // The menu's lines stay, and the text cursor is back below them.
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(TextRow(l.m.adapter, 5 + i).substr(0, 18).find(kOptions[i]), 0u);
  EXPECT_EQ(l.m.adapter.text.row, 13);
  EXPECT_EQ(l.m.adapter.text.column, 1);
  // In the menu's colour, padded to 12 characters.
  const std::size_t nameCell = ((7 - 1) * 80 + 64) * 2;
  for (std::size_t i = 0; i < 12; ++i)
    EXPECT_EQ(l.m.adapter.textMemory[nameCell + 2 * i + 1], 0x09);
}

// The list is made without a file on disk: a file of the old listing name, or a link
// of that name, is the user's own and is left exactly as it was.
TEST(FileList, LeavesAFileOfTheOldListingNameAlone) {
  ListMachine l("x");
  l.AddFiles({"A.SCN"});
  WriteBytes(l.dir / "~temp~.'$$", {'m', 'i', 'n', 'e'});
  struct stat before {};
  ASSERT_EQ(stat((l.dir / "~temp~.'$$").c_str(), &before), 0);
  EXPECT_EQ(l.Run(), "x");
  EXPECT_EQ(l.Column(5), "A.SCN");
  struct stat after {};
  ASSERT_EQ(stat((l.dir / "~temp~.'$$").c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(ReadBytes(l.dir / "~temp~.'$$"), (std::vector<std::uint8_t>{'m', 'i', 'n', 'e'}));
}

TEST(FileList, LeavesALinkOfTheOldListingNameAndItsTargetAlone) {
  TempFolder elsewhere;
  WriteBytes(elsewhere / "target.txt", {'k', 'e', 'e', 'p'});
  ListMachine l("x");
  std::filesystem::create_symlink(elsewhere / "target.txt", l.dir / "~temp~.'$$");
  EXPECT_EQ(l.Run(), "x");
  EXPECT_TRUE(std::filesystem::is_symlink(l.dir / "~temp~.'$$"));
  EXPECT_EQ(ReadBytes(elsewhere / "target.txt"), (std::vector<std::uint8_t>{'k', 'e', 'e', 'p'}));
}

// A folder that cannot be written: a read-only file system for the super-user, a
// folder without write permission for anyone else.
class ReadOnlyFolder {
 public:
  explicit ReadOnlyFolder(const std::filesystem::path& at) : at_(at) {
    std::filesystem::create_directory(at_);
    if (geteuid() == 0) mounted_ = mount("tmpfs", at_.c_str(), "tmpfs", 0, "size=64k") == 0;
  }
  ~ReadOnlyFolder() {
    if (mounted_) umount2(at_.c_str(), MNT_DETACH);
    std::filesystem::permissions(at_, std::filesystem::perms::owner_all);
  }
  // False when the folder cannot be made read-only here.
  bool MakeReadOnly() {
    if (mounted_) {
      return mount("tmpfs", at_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=64k") == 0;
    }
    if (geteuid() == 0) return false;
    std::filesystem::permissions(
        at_, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    return true;
  }

 private:
  std::filesystem::path at_;
  bool mounted_ = false;
};

TEST(FileListFromTheMenu, WorksInAFolderThatCannotBeWritten) {
  TempFolder root;
  const std::filesystem::path dir = root / "disk";
  ReadOnlyFolder folder(dir);
  WriteBytes(dir / "PIC.SCN", {1});
  WriteBytes(dir / "B.SCN", {1});
  if (!folder.MakeReadOnly()) GTEST_SKIP() << "cannot make a read-only folder here";
  RunResult r = RunKeys("1{Esc}G", dir);
  EXPECT_EQ(TextRow(r.adapter, 5).substr(44, 14), " 2 files found");
  EXPECT_EQ(TextRow(r.adapter, 5).substr(64), "B.SCN");
  EXPECT_EQ(TextRow(r.adapter, 6).substr(64), "PIC.SCN");
  EXPECT_EQ(TextRow(r.adapter, 13), "");  // no error message
}

TEST(FileList, ShowsUtf8NamesThroughCodePage437) {
  ListMachine l("x");
  l.AddFiles(
      {"caf\xc3\xa9.scn", "na\xc3\xafve.SCN", "\xe6\x97\xa5\xe6\x9c\xac.scn", "\xe9t\xe9.scn"});
  EXPECT_EQ(l.Run(), "x");
  EXPECT_EQ(TextRow(l.m.adapter, 5).substr(44, 14), " 4 files found");
  // Sorted as shown; "?" stands for what the code page lacks or what is not UTF-8.
  EXPECT_EQ(l.Column(5), "??.SCN");
  EXPECT_EQ(l.Column(6), "?T?.SCN");
  EXPECT_EQ(l.Column(7), "CAF\x82.SCN");
  EXPECT_EQ(l.Column(8), "NA\x8bVE.SCN");
}

TEST(FileList, NoFilesShowsZeroAndBlankRows) {
  ListMachine l("{Down}{Up}x");
  EXPECT_EQ(l.Run(), "x");
  EXPECT_EQ(TextRow(l.m.adapter, 5).substr(44, 14), " 0 files found");
  for (int row = 5; row <= 19; ++row) EXPECT_EQ(l.Column(row), "") << "row " << row;
}

struct HandBackCase {
  const char* keys;
  std::string handedBack;
};
std::ostream& operator<<(std::ostream& out, const HandBackCase& c) {
  return out << c.keys;
}

class FileListHandBack : public ::testing::TestWithParam<HandBackCase> {};

TEST_P(FileListHandBack, EndsOnTheFirstKeyThatDoesNotScroll) {
  ListMachine l(GetParam().keys);
  l.AddFiles({"A.SCN"});
  EXPECT_EQ(l.Run(), GetParam().handedBack);
}

INSTANTIATE_TEST_SUITE_P(Keys, FileListHandBack,
                         ::testing::Values(HandBackCase{"c", "c"}, HandBackCase{"{Esc}", "\x1b"},
                                           HandBackCase{"{Up}{Down}{Up}G", "G"},
                                           HandBackCase{"{Left}", std::string("\0K", 2)},
                                           HandBackCase{"{PgDn}", std::string("\0Q", 2)},
                                           HandBackCase{"{F1}", std::string("\0;", 2)}));

TEST(FileList, TwentyNamesScrollAtMostFiveTimes) {
  ListMachine l("{Down*9}x");
  for (int i = 1; i <= 20; ++i) l.AddFiles({Name(i)});
  EXPECT_EQ(l.Run(), "x");
  EXPECT_EQ(TextRow(l.m.adapter, 5).substr(44, 15), " 20 files found");
  EXPECT_EQ(l.Column(5), Name(6));
  EXPECT_EQ(l.Column(19), Name(20));

  ListMachine back("{Down*9}{Up*2}x");
  for (int i = 1; i <= 20; ++i) back.AddFiles({Name(i)});
  back.Run();
  EXPECT_EQ(back.Column(5), Name(4));

  ListMachine top("{Up}{Down}{Up}{Up}x");
  for (int i = 1; i <= 20; ++i) top.AddFiles({Name(i)});
  top.Run();
  EXPECT_EQ(top.Column(5), Name(1));
  EXPECT_EQ(top.Column(19), Name(15));
}

TEST(FileList, FifteenNamesDoNotScroll) {
  ListMachine l("{Down}x");
  for (int i = 1; i <= 15; ++i) l.AddFiles({Name(i)});
  l.Run();
  EXPECT_EQ(l.Column(5), Name(1));
  EXPECT_EQ(l.Column(19), Name(15));
}

TEST(FileList, KeepsEveryNameOfALongList) {
  ListMachine l("{Down*400}x");
  for (int i = 0; i < 300; ++i) l.AddFiles({Name(i)});
  EXPECT_EQ(l.Run(), "x");
  EXPECT_EQ(TextRow(l.m.adapter, 5).substr(44, 16), " 300 files found");
  EXPECT_EQ(l.Column(5), Name(285));
  EXPECT_EQ(l.Column(19), Name(299));
  EXPECT_EQ(TextRow(l.m.adapter, 20), "");
}

TEST(FileList, LongNamesStayInsideTheirRows) {
  ListMachine l("{Down}x");
  l.AddFiles({"ABCDEFGHIJ.SCN", "ABCDEFGHIJKL.SCN", "A_VERY_LONG_PICTURE_NAME.SCN", "B.SCN"});
  for (int i = 0; i < 13; ++i) l.AddFiles({Name(i)});
  ListMachine first("x");
  first.AddFiles({"ABCDEFGHIJ.SCN", "ABCDEFGHIJKL.SCN", "A_VERY_LONG_PICTURE_NAME.SCN", "B.SCN"});
  for (int i = 0; i < 13; ++i) first.AddFiles({Name(i)});
  first.Run();
  // Sorted: the three long names, B.SCN, then P000.SCN ...
  EXPECT_EQ(first.Column(5), "ABCDEFGHIJ.SCN");
  EXPECT_EQ(first.Column(6), "ABCDEFGHIJKL.SCN");  // up to column 80
  EXPECT_EQ(first.Column(7), "A_VERY_LONG~.SCN");
  EXPECT_EQ(first.Column(8), "B.SCN");
  // After a scroll the shorter names cover every character of the longer ones.
  l.Run();
  EXPECT_EQ(l.Column(5), "ABCDEFGHIJKL.SCN");
  EXPECT_EQ(l.Column(6), "A_VERY_LONG~.SCN");
  EXPECT_EQ(l.Column(7), "B.SCN");
  // Nothing wrapped onto the menu's lines or below the list.
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(TextRow(l.m.adapter, 5 + i).substr(0, 20).find(kOptions[i]), 0u);
  }
  EXPECT_EQ(TextRow(l.m.adapter, 20), "");
  EXPECT_EQ(TextRow(l.m.adapter, 4), "");
}

// Through the menu: the key that ends the list runs as a menu key.
TEST(FileListFromTheMenu, LoadPromptsWithTheListStillShown) {
  TempFolder dir;
  WriteBytes(dir / "PIC.SCN", {1});
  RunResult r = RunKeys("1{Esc}Gc", dir.Path());
  EXPECT_EQ(TextRow(r.adapter, 5).substr(44, 14), " 1 files found");
  EXPECT_EQ(TextRow(r.adapter, 5).substr(64), "PIC.SCN");
  EXPECT_EQ(TextRow(r.adapter, 13), "Enter the filename to load:");
  EXPECT_FALSE(std::filesystem::exists(dir / "~temp~.'$$"));
}

TEST(FileListFromTheMenu, ANameItShowsCanBeTypedToLoadIt) {
  TempFolder dir;
  // Saved with the cursor moved, under a name typed with the code page's e acute.
  RunResult saved = RunKeys("1{Right*2}{Esc}Bcaf{Chr:130}{Enter}{Esc}", dir.Path());
  ASSERT_TRUE(std::filesystem::exists(dir / "caf\xc3\xa9.scn"));  // UTF-8 on the host
  RunResult listed = RunKeys("1{Esc}Gc", dir.Path());
  EXPECT_EQ(TextRow(listed.adapter, 5).substr(64), "CAF\x82.SCN");
  RunResult loaded = RunKeys("1{Esc}CCAF{Chr:130}.SCN{Enter}{Esc}", dir.Path());
  EXPECT_NE(loaded.state.cursorX, listed.state.cursorX);
  EXPECT_EQ(loaded.state.cursorX, saved.state.cursorX);
}

TEST(FileListFromTheMenu, EscLeavesTheMenu) {
  TempFolder dir;
  RunResult r = RunKeys("1{Esc}G{Esc}", dir.Path());
  EXPECT_EQ(r.adapter.mode, 1);
  EXPECT_FALSE(r.ended);
}

}  // namespace
}  // namespace vellamor
