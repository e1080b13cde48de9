// The file list beside the menu: names from the listing, the scrolling column, the
// key handed back.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "files/list_screen_files.h"
#include "platform/errors.h"
#include "tests/editor_fixture.h"

namespace vellamor {
namespace {

using support::EditorMachine;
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

TEST(FileList, DeletesTheListingFile) {
  ListMachine l("x");
  l.AddFiles({"A.SCN"});
  l.Run();
  EXPECT_FALSE(std::filesystem::exists(l.dir / "~temp~.'$$"));
  EXPECT_TRUE(std::filesystem::exists(l.dir / "A.SCN"));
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

TEST(FileListFromTheMenu, EscLeavesTheMenu) {
  TempFolder dir;
  RunResult r = RunKeys("1{Esc}G{Esc}", dir.Path());
  EXPECT_EQ(r.adapter.mode, 1);
  EXPECT_FALSE(r.ended);
}

}  // namespace
}  // namespace vellamor
