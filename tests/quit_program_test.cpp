// Quitting: the save question, the end screen and the end of the program.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "files/quit_program.h"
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

// Compared with the whole text of row 13, so a change of a single character in the program's
// wording fails the tests that use it.
constexpr const char* kQuestion =
    "Do you wish to save your image before quitting? (Y/N/C to Cancel)";

std::vector<std::uint8_t> ShippedEndScreen() {
  return ReadBytes(std::filesystem::path(VELLAMOR_STAGED_DATA) / "vellamor.end");
}

// The text memory that an end-screen file gives.
std::vector<std::uint8_t> ImageOf(const std::vector<std::uint8_t>& file) {
  // The first 7 bytes are the header and are skipped, so the file must hold at least that many;
  // the 4007 bytes of the shipped one leave 4000.
  return std::vector<std::uint8_t>(file.begin() + 7, file.end());
}

std::vector<std::uint8_t> TextMemory(const AdapterState& a) {
  return std::vector<std::uint8_t>(a.textMemory.begin(), a.textMemory.end());
}

// An editor in mode 1 whose picture the menu has taken, showing the menu's text screen.
struct QuitMachine {
  // The keys are the whole input of the run: the answer to the question, a file name if one is
  // asked for, and the key that leaves the end screen.
  QuitMachine(const std::string& keys, const std::filesystem::path& dir,
              const std::filesystem::path& data = VELLAMOR_STAGED_DATA)
      : m(1, keys, dir, data) {
    // The capture has to come before the switch to mode 0, which clears the screen; a save made
    // while quitting needs the picture in screenStore.
    m.gfx.Capture(0, 0, m.state.MaxX(), m.state.MaxY(), m.state.screenStore);
    m.gfx.SetMode(0);
    m.con.SetColour(9, 0);
    m.con.Locate(5, 1);
    m.con.Print("A> Clear Screen");
    // Leaves the cursor on the row where the tests expect the question, below the sample menu line
    // on row 5.
    m.con.Locate(13, 1);
  }

  // Tells apart the three ways out of QuitProgram: a plain return is a cancel, ProgramEnd with
  // endedByProgram set is a real quit, and ProgramEnd without it means that the keys ran out while
  // the program still waited for one. Any other exception passes through and fails the test.
  enum class Outcome { kReturned, kEnded, kStoppedWaiting };
  Outcome Run() {
    try {
      QuitProgram(m.editor);
      return Outcome::kReturned;
    } catch (const ProgramEnd& end) {
      return end.endedByProgram ? Outcome::kEnded : Outcome::kStoppedWaiting;
    }
  }

  EditorMachine m;
};
using Outcome = QuitMachine::Outcome;

TEST(EndScreenFile, IsABsaveImageOfTheWholeTextScreen) {
  const std::vector<std::uint8_t> file = ShippedEndScreen();
  // 7 header bytes and 80 * 25 cells of 2 bytes each: 7 + 4000 = 4007.
  ASSERT_EQ(file.size(), 4007u);
  // The last two header bytes are the length, low byte first: 0x0FA0 is 4000, the size of the text
  // screen.
  EXPECT_EQ(std::vector<std::uint8_t>(file.begin(), file.begin() + 7),
            (std::vector<std::uint8_t>{0xFD, 0x00, 0xB8, 0x00, 0x00, 0xA0, 0x0F}));
  // Our own design: not a blank screen, and more than one colour.
  std::vector<std::uint8_t> attributes;
  // Cells are a character byte followed by an attribute byte, so with 7 header bytes the first
  // attribute is at index 8 and the others follow at every second byte.
  for (std::size_t i = 8; i < file.size(); i += 2) attributes.push_back(file[i]);
  std::sort(attributes.begin(), attributes.end());
  // std::unique drops only neighbouring duplicates, hence the sort before it; more than 4 means at
  // least five different attributes.
  EXPECT_GT(std::unique(attributes.begin(), attributes.end()) - attributes.begin(), 4);
}

struct AnswerCase {
  const char* keys;  // the answer, then the key that leaves the end screen
  bool saves;
};
std::ostream& operator<<(std::ostream& out, const AnswerCase& c) {
  return out << c.keys;
}

class QuitAnswers : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(QuitAnswers, ShowTheEndScreenAndEndTheProgram) {
  TempFolder dir;
  QuitMachine q(GetParam().keys, dir.Path());
  EXPECT_EQ(q.Run(), Outcome::kEnded);
  EXPECT_EQ(TextMemory(q.m.adapter), ImageOf(ShippedEndScreen()));
  EXPECT_EQ(std::filesystem::exists(dir / "pic.scn"), GetParam().saves);
  if (GetParam().saves) {
    EXPECT_EQ(std::filesystem::file_size(dir / "pic.scn"), 16425u);
  }
  // What the system prints next begins at row 23, in grey on black.
  EXPECT_EQ(q.m.adapter.text.row, 23);
  EXPECT_EQ(q.m.adapter.text.foreground, 7);
  EXPECT_EQ(q.m.adapter.text.background, 0);
}

INSTANTIATE_TEST_SUITE_P(EitherCase, QuitAnswers,
                         ::testing::Values(AnswerCase{"Ypic{Enter}k", true},
                                           AnswerCase{"ypic{Enter}k", true},
                                           AnswerCase{"Nk", false}, AnswerCase{"nk", false},
                                           // An empty name saves nothing and still ends.
                                           AnswerCase{"Y{Enter}k", false}));

TEST(QuitQuestion, StandsBelowTheMenuInBrightWhite) {
  TempFolder dir;
  QuitMachine q("", dir.Path());
  EXPECT_EQ(q.Run(), Outcome::kStoppedWaiting);
  EXPECT_EQ(TextRow(q.m.adapter, 13), kQuestion);
  // Row 13 is index 12, so its first cell starts at byte 12 * 80 * 2 = 1920 and its attribute is
  // byte 1921; 0x0F is bright white on black.
  EXPECT_EQ(q.m.adapter.textMemory[(12 * 80) * 2 + 1], 0x0F);
  EXPECT_EQ(TextRow(q.m.adapter, 5), "A> Clear Screen");
}

class QuitCancel : public ::testing::TestWithParam<const char*> {};

TEST_P(QuitCancel, ReturnsToTheMenuWithoutSavingOrEnding) {
  TempFolder dir;
  QuitMachine q(GetParam(), dir.Path());
  EXPECT_EQ(q.Run(), Outcome::kReturned);
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
  EXPECT_EQ(TextRow(q.m.adapter, 5), "A> Clear Screen");
}

INSTANTIATE_TEST_SUITE_P(EitherCase, QuitCancel, ::testing::Values("c", "C"));

TEST(QuitQuestion, OtherKeysDoNothing) {
  TempFolder dir;
  // Extended keys whose codes are the letters y, n and c are not the answers.
  QuitMachine q("X{Esc}{Enter}{Ext:121}{Ext:110}{Ext:99}q", dir.Path());
  EXPECT_EQ(q.Run(), Outcome::kStoppedWaiting);
  EXPECT_EQ(TextRow(q.m.adapter, 13), kQuestion);
  EXPECT_EQ(TextRow(q.m.adapter, 14), "");  // not asked again
  EXPECT_EQ(TextRow(q.m.adapter, 5), "A> Clear Screen");

  // An ignored key must not use up the question: X is passed over, n is still taken as the answer
  // and k leaves the end screen.
  QuitMachine answered("Xnk", dir.Path());
  EXPECT_EQ(answered.Run(), Outcome::kEnded);
}

TEST(EndScreen, WaitsForAKeyBeforeTheEnd) {
  TempFolder dir;
  // There is no second key here, so the run stops with the end screen already shown but the
  // program not ended.
  QuitMachine q("n", dir.Path());
  EXPECT_EQ(q.Run(), Outcome::kStoppedWaiting);
  EXPECT_EQ(TextMemory(q.m.adapter), ImageOf(ShippedEndScreen()));
}

// What a missing or damaged end screen leaves: our plain one, nothing of the menu.
void ExpectPlainEndScreen(const AdapterState& a) {
  // Rows 10, 12 and 14 may hold text and row 14 is left unchecked; every other row must be empty,
  // which also proves that the menu line on row 5 is gone.
  for (int row = 1; row <= 25; ++row) {
    const std::string text = TextRow(a, row);
    if (row == 12) {
      EXPECT_NE(text.find("Thank you for painting with Vellamor."), std::string::npos);
    } else if (row != 10 && row != 14) {
      EXPECT_EQ(text, "") << "row " << row;
    }
  }
  EXPECT_NE(TextRow(a, 10).find("Vellamor"), std::string::npos);
}

TEST(EndScreen, MissingFileGivesOurPlainScreen) {
  TempFolder dir;
  TempFolder emptyData;
  // Both the working folder and the data folder are empty, so neither can supply an end screen.
  QuitMachine q("Nk", dir.Path(), emptyData.Path());
  EXPECT_EQ(q.Run(), Outcome::kEnded);
  ExpectPlainEndScreen(q.m.adapter);
}

struct DamagedCase {
  const char* what;
  std::vector<std::uint8_t> bytes;
};
std::ostream& operator<<(std::ostream& out, const DamagedCase& c) {
  return out << c.what;
}

class DamagedEndScreen : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedEndScreen, GivesOurPlainScreen) {
  TempFolder dir;
  // The working folder's copy is read before the shipped one.
  WriteBytes(dir / "vellamor.end", GetParam().bytes);
  QuitMachine q("Nk", dir.Path());
  EXPECT_EQ(q.Run(), Outcome::kEnded);
  ExpectPlainEndScreen(q.m.adapter);
}

std::vector<std::uint8_t> CutOffImage() {
  std::vector<std::uint8_t> file = {0xFD, 0x00, 0xB8, 0x00, 0x00, 0xA0, 0x0F};
  // The header promises 4000 bytes but only 1000 follow it.
  file.resize(7 + 1000, 'x');
  return file;
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedEndScreen,
    ::testing::Values(DamagedCase{"empty", {}}, DamagedCase{"text", {'n', 'o', 't', ' ', 'a'}},
                      DamagedCase{"image cut off", CutOffImage()},
                      DamagedCase{"raw, one byte short", std::vector<std::uint8_t>(3999, 'x')}));

TEST(EndScreen, AShortImageLeavesNothingOfTheMenu) {
  TempFolder dir;
  // A valid image of the first row only.
  std::vector<std::uint8_t> file = {0xFD, 0x00, 0xB8, 0x00, 0x00, 160, 0};
  for (int i = 0; i < 80; ++i) {
    file.push_back('E');
    file.push_back(0x1E);
  }
  WriteBytes(dir / "vellamor.end", file);
  QuitMachine q("n", dir.Path());
  EXPECT_EQ(q.Run(), Outcome::kStoppedWaiting);
  EXPECT_EQ(TextRow(q.m.adapter, 1), std::string(80, 'E'));
  // The image writes nothing below row 1, so these rows are empty only if the menu was cleared as
  // well.
  for (int row = 2; row <= 25; ++row) EXPECT_EQ(TextRow(q.m.adapter, row), "") << "row " << row;
}

// Through the whole program: Esc opens the menu, Q quits.
TEST(QuitFromTheMenu, EndsTheProgram) {
  TempFolder dir;
  // 1 chooses the mode, Esc opens the menu, Q asks the question, n declines the save and k leaves
  // the end screen.
  RunResult r = RunKeys("1{Esc}Qnk", dir.Path());
  EXPECT_TRUE(r.ended);
  EXPECT_EQ(r.adapter.mode, 0);
  EXPECT_EQ(TextMemory(r.adapter), ImageOf(ShippedEndScreen()));
}

TEST(QuitFromTheMenu, CancelDrawsTheMenuAgain) {
  TempFolder dir;
  RunResult r = RunKeys("1{Esc}Qc", dir.Path());
  EXPECT_FALSE(r.ended);
  EXPECT_EQ(TextRow(r.adapter, 1), std::string(32, ' ') + "Vellamor Menu");
  // The redrawn menu must not keep the question on its row.
  EXPECT_EQ(TextRow(r.adapter, 13), "");
  // A fresh run of the same keys with one more Esc, which shows that the menu still leads back to
  // the picture after a cancel.
  RunResult back = RunKeys("1{Esc}Qc{Esc}", dir.Path());
  EXPECT_EQ(back.adapter.mode, 1);
  EXPECT_FALSE(back.ended);
}

TEST(QuitFromTheMenu, AFailedSaveGoesBackToThePicture) {
  TempFolder dir;
  // The escaped backslash types missing\pic, a name in a folder that does not exist, so the save
  // fails. The program must then go on instead of showing the end screen, and k is no longer the
  // key that ends it.
  RunResult r = RunKeys("1{Esc}Qymissing\\pic{Enter}k", dir.Path());
  EXPECT_FALSE(r.ended);
  EXPECT_EQ(r.adapter.mode, 1);
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

}  // namespace
}  // namespace vellamor
