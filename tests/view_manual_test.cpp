// The manual viewer: the bars, the page of rows 2 to 23, and its paging keys.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "files/view_manual.h"
#include "platform/errors.h"
#include "tests/editor_fixture.h"
#include "tests/error_of.h"

namespace vellamor {
namespace {

using support::EditorMachine;
using support::RunKeys;
using support::TempFolder;
using support::TextRow;

// Runs the manual viewer on generated files and reads the result back from the emulated text
// screen. A test builds a ManualMachine with its keys, writes vellamor.doc into the machine's
// folder and only then calls Run, as the viewer opens the file there. When the keys run out before
// Esc, the last page stays on the screen for Row and Attribute to inspect. Later tests go through
// the program's menu with RunKeys instead, and the last one checks the shipped manual's text
// directly. WriteManual numbers its lines from 1, so a row's text tells which line it shows; a
// count of 0 leaves an empty file.
void WriteManual(const std::filesystem::path& path, int lineCount) {
  std::ofstream out(path, std::ios::binary);
  for (int n = 1; n <= lineCount; ++n) out << "Line " << n << "\r\n";
}

// The menu's text screen in a folder holding the manual; the data folder is empty,
// so only the folder's own manual counts.
struct ManualMachine {
  // The editor machine takes the paths of both folders, so dir and noData must be declared before
  // m: members are built in order of declaration, whatever the initializer list says.
  explicit ManualMachine(const std::string& keys) : m(1, keys, dir.Path(), noData.Path()) {
    m.gfx.SetMode(0);
  }
  // Runs the viewer until Esc (true) or until the keys run out (false).
  bool Run() {
    try {
      ViewManual(m.editor);
      return true;
    } catch (const ProgramEnd&) {
      return false;
    }
  }
  std::string Row(int row) const { return TextRow(m.adapter, row); }
  int Attribute(int row, int column) const {
    // Each cell takes two bytes, the character and then its attribute, with 80 cells to a row.
    // Rows and columns count from 1: row 24, column 1 is byte (23 * 80 + 0) * 2 + 1 = 3681.
    return m.adapter.textMemory[static_cast<std::size_t>((row - 1) * 80 + column - 1) * 2 + 1];
  }

  TempFolder dir;
  TempFolder noData;
  EditorMachine m;
};

TEST(ManualViewer, DrawsTheTitleAndHintBars) {
  ManualMachine v("");
  WriteManual(v.dir / "vellamor.doc", 30);
  EXPECT_FALSE(v.Run());
  EXPECT_EQ(v.Row(1), std::string(31, ' ') + "Vellamor Manual");
  EXPECT_EQ(v.Row(24), std::string(16, ' ') + "Press PgUp and PgDn to view...Esc to exit");
  for (int column = 1; column <= 80; ++column) {
    // The low four bits hold the foreground colour and the bits above them the background: 9 + 1 *
    // 16 = 0x19.
    ASSERT_EQ(v.Attribute(1, column), 0x19) << "column " << column;   // 9 on 1
    ASSERT_EQ(v.Attribute(24, column), 0x4C) << "column " << column;  // 12 on 4
    for (int row = 2; row <= 23; ++row) ASSERT_EQ(v.Attribute(row, column), 0x0F);
  }
  EXPECT_EQ(v.Row(2), "Line 1");
  EXPECT_EQ(v.Row(23), "Line 22");
}

struct PagingCase {
  const char* keys;
  int top;  // the line shown in row 2
};
std::ostream& operator<<(std::ostream& out, const PagingCase& c) {
  return out << "\"" << c.keys << "\" shows line " << c.top << " at the top";
}

class ManualPaging : public ::testing::TestWithParam<PagingCase> {};

TEST_P(ManualPaging, HundredLines) {
  ManualMachine v(GetParam().keys);
  WriteManual(v.dir / "vellamor.doc", 100);
  EXPECT_FALSE(v.Run());
  const int top = GetParam().top;
  for (int row = 2; row <= 23; ++row) {
    const int line = top + row - 2;
    EXPECT_EQ(v.Row(row), line <= 100 ? "Line " + std::to_string(line) : "") << "row " << row;
  }
}

// Down*78 and Down*79 sit on either side of the stop at 80. PgUp from there goes to 59, the stop
// less 21, and not back to 64.
INSTANTIATE_TEST_SUITE_P(
    Keys, ManualPaging,
    ::testing::Values(PagingCase{"", 1}, PagingCase{"{PgDn}", 22}, PagingCase{"{PgDn*2}", 43},
                      PagingCase{"{PgDn*3}", 64}, PagingCase{"{PgDn*4}", 80},
                      PagingCase{"{PgDn*9}", 80}, PagingCase{"{Down*100}", 80},
                      PagingCase{"{Down*79}", 80}, PagingCase{"{Down*78}", 79},
                      PagingCase{"{PgDn*4}{PgUp}", 59}, PagingCase{"{PgDn}{PgUp}{PgUp}", 1},
                      PagingCase{"{PgDn}{Down}{Up}{Up}", 21}, PagingCase{"{Up}{PgUp}", 1},
                      // Keys the viewer does not know change nothing.
                      PagingCase{"{PgDn}x{Enter}{Left}{Home}{End}", 22}));

// Rows 1 to 25 are the whole screen. An area left smaller would confine whatever is printed after
// the viewer closes.
TEST(ManualViewer, EscRestoresTheWholeTextArea) {
  ManualMachine v("{PgDn}{Esc}");
  WriteManual(v.dir / "vellamor.doc", 100);
  EXPECT_TRUE(v.Run());
  EXPECT_EQ(v.m.adapter.text.areaTop, 1);
  EXPECT_EQ(v.m.adapter.text.areaBottom, 25);
}

// 21 lines is the longest manual that can't move: its last top line is 21 - 20 = 1, and row 23 is
// blank from the start.
TEST(ManualViewer, AShortManualDoesNotMove) {
  ManualMachine v("{PgDn}{Down}");
  WriteManual(v.dir / "vellamor.doc", 21);
  EXPECT_FALSE(v.Run());
  EXPECT_EQ(v.Row(2), "Line 1");
  EXPECT_EQ(v.Row(22), "Line 21");
  EXPECT_EQ(v.Row(23), "");
}

// The line count less 20 is negative here, so the top line must also be held at 1 or above.
TEST(ManualViewer, AnEmptyManualShowsABlankPage) {
  ManualMachine v("{PgDn}{Down}{PgUp}{Up}");
  WriteManual(v.dir / "vellamor.doc", 0);
  EXPECT_FALSE(v.Run());
  for (int row = 2; row <= 23; ++row) EXPECT_EQ(v.Row(row), "") << "row " << row;
  EXPECT_EQ(v.Row(1), std::string(31, ' ') + "Vellamor Manual");
}

TEST(ManualViewer, AMissingManualIsAFileError) {
  ManualMachine v("{Esc}");
  EXPECT_EQ(ErrorOf([&] { v.Run(); }), 53);
}

TEST(ManualViewer, LongLinesShowTheirFirst80Characters) {
  ManualMachine v("");
  {
    // The inner block closes the stream, so the whole file is on disk before the viewer opens it.
    std::ofstream out(v.dir / "vellamor.doc", std::ios::binary);
    out << std::string(80, 'a') << "\r\n"
        << std::string(200, 'b') << "\r\n"
        << "third\r\n"
        << std::string(81, 'c') << "\r\n";
    for (int n = 5; n <= 21; ++n) out << "Line " << n << "\r\n";
    out << std::string(300, 'z') << "\r\n";  // on the page's last row
  }
  EXPECT_FALSE(v.Run());
  EXPECT_EQ(v.Row(1), std::string(31, ' ') + "Vellamor Manual");
  EXPECT_EQ(v.Row(2), std::string(80, 'a'));
  EXPECT_EQ(v.Row(3), std::string(80, 'b'));
  EXPECT_EQ(v.Row(4), "third");
  EXPECT_EQ(v.Row(5), std::string(80, 'c'));
  for (int row = 6; row <= 22; ++row) EXPECT_EQ(v.Row(row), "Line " + std::to_string(row - 1));
  EXPECT_EQ(v.Row(23), std::string(80, 'z'));
  EXPECT_EQ(v.Row(24), std::string(16, ' ') + "Press PgUp and PgDn to view...Esc to exit");
}

TEST(ManualViewer, OpensALineFarLongerThanTheStringLimit) {
  TempFolder dir;
  {
    std::ofstream out(dir / "vellamor.doc", std::ios::binary);
    out << "first\r\n";
    // 61440 repeats of ten characters make one line of 614400.
    for (int i = 0; i < 600 * 1024 / 10; ++i) out << "0123456789";
    out << "\r\nlast\r\n";
  }
  // The manual in the run folder is shown here, although the default data folder also supplies
  // one, as the shipped-manual test below shows.
  RunResult r = RunKeys("1{Esc}H", dir.Path());
  EXPECT_EQ(TextRow(r.adapter, 1), std::string(31, ' ') + "Vellamor Manual");
  EXPECT_EQ(TextRow(r.adapter, 2), "first");
  std::string start;
  for (int i = 0; i < 8; ++i) start += "0123456789";
  EXPECT_EQ(TextRow(r.adapter, 3), start);
  EXPECT_EQ(TextRow(r.adapter, 4), "last");
}

TEST(ManualViewer, PagesThroughMoreThanAThousandLines) {
  ManualMachine v("{PgDn*100}");
  WriteManual(v.dir / "vellamor.doc", 1500);
  EXPECT_FALSE(v.Run());
  EXPECT_EQ(v.Row(2), "Line 1480");
  EXPECT_EQ(v.Row(22), "Line 1500");
  EXPECT_EQ(v.Row(23), "");
}

TEST(ManualViewer, KeepsTheFirst32767Lines) {
  ManualMachine v("{PgDn*1600}");
  WriteManual(v.dir / "vellamor.doc", 33000);
  EXPECT_FALSE(v.Run());
  EXPECT_EQ(v.Row(2), "Line 32747");
  EXPECT_EQ(v.Row(22), "Line 32767");
  EXPECT_EQ(v.Row(23), "");
}

// Through the menu: "H" shows the shipped manual; a missing one gives the handler's
// message, and after a key the picture.
TEST(ManualFromTheMenu, ShowsTheShippedManual) {
  TempFolder dir;
  RunResult r = RunKeys("1{Esc}H", dir.Path());
  EXPECT_EQ(TextRow(r.adapter, 2), "VELLAMOR - THE USER'S MANUAL");
}

TEST(ManualFromTheMenu, AMissingManualGoesBackToThePicture) {
  TempFolder dir;
  TempFolder noData;
  // The keys end while the message waits for one, so it is still on the screen. The second run
  // adds a key to get past it.
  RunResult message = RunKeys("1{Esc}H", dir.Path(), noData.Path());
  EXPECT_EQ(TextRow(message.adapter, 2), "Error # 53");
  EXPECT_EQ(TextRow(message.adapter, 3), "Press a key");
  RunResult after = RunKeys("1{Esc}Hk", dir.Path(), noData.Path());
  EXPECT_EQ(after.adapter.mode, 1);
  EXPECT_FALSE(after.ended);
}

TEST(ShippedManual, LinesAreAtMost80PrintableCharacters) {
  std::ifstream in(std::filesystem::path(VELLAMOR_SOURCE_DIR) / "data" / "vellamor.doc",
                   std::ios::binary);
  // Without this check a file that failed to open would skip the loop and show up only as a low
  // line count.
  ASSERT_TRUE(in);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    // The file is opened in binary mode and getline removes only the line feed, so the carriage
    // return would otherwise count as an 81st character.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    EXPECT_LE(line.size(), 80u) << "line " << number;
    for (char c : line) {
      // Bytes above 127 fail whether char is signed or not: as negative numbers they are below 32,
      // otherwise they are above 126.
      ASSERT_TRUE(c >= 32 && c <= 126) << "line " << number << " holds character "
                                       << static_cast<int>(static_cast<unsigned char>(c));
    }
  }
  EXPECT_GT(number, 100);
}

}  // namespace
}  // namespace vellamor
