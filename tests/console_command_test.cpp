// The built-in "dir PATTERN /w >FILE": the listing file must hold every matching name
// as a word and no other word containing ".SCN", read back with the console's own
// field reader the way the file list reads it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/console_services.h"
#include "platform/errors.h"
#include "platform/headless_backend.h"
#include "tests/error_of.h"

namespace vellamor {
namespace {
namespace fs = std::filesystem;
using Names = std::vector<std::string>;

// Gives each test a fresh scratch folder and a console whose first configured path is that folder,
// so plain names in a command land there. Input files come from Touch; a listing is checked raw
// with Contents or through the console's own readers with ListedScreenFiles and ListedWords.
class ConsoleCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "vellamor-dir-XXXXXX").string();
    // mkdtemp overwrites the X's in place, so it needs a writable buffer; afterwards pattern holds
    // the folder's real name.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    work_ = pattern;
    console_ = std::make_unique<ConsoleServices>(graphics_, backend_, ConsoleConfig{work_, {}});
  }
  void TearDown() override {
    // The console goes before its folder does. The error_code overload keeps a failed cleanup from
    // throwing.
    console_.reset();
    std::error_code ec;
    fs::remove_all(work_, ec);
  }

  void Touch(const fs::path& relative) {
    fs::create_directories((work_ / relative).parent_path());
    std::ofstream(work_ / relative) << "x";
  }

  // Returns the bytes unchanged, so a test can compare the \r\n line ends. A file that cannot be
  // opened reads as an empty string.
  std::string Contents(const std::string& name) {
    std::ifstream in(work_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // The names as the file list picks them: in each field, every word ending in ".SCN".
  Names ListedScreenFiles(const std::string& listing) {
    Names names;
    console_->OpenText(listing);
    while (!console_->AtEnd()) {
      std::string field = " " + console_->ReadField();
      std::transform(field.begin(), field.end(), field.begin(),
                     [](char c) { return static_cast<char>(std::toupper(c)); });
      // For " A.SCN B.SCN" the first hit is p = 2 with start 1, giving "A.SCN"; the search resumes
      // at 5 and finds p = 8, giving "B.SCN". Only the text up to the marker is taken, so a listed
      // "A.SCN.BAK" would also yield "A.SCN".
      for (std::size_t p = field.find(".SCN"); p != std::string::npos;
           p = field.find(".SCN", p + 3)) {
        // The scan back stops at a blank or control code. The cast keeps bytes from 0x80 up, the
        // code page's accented letters, inside the word.
        std::size_t start = p;
        while (start > 0 && static_cast<unsigned char>(field[start - 1]) >= 33) --start;
        names.push_back(field.substr(start, p + 4 - start));
      }
    }
    console_->CloseAll();
    return names;
  }

  // Every name of the listing: the words between the header and the count line.
  Names ListedWords(const std::string& listing) {
    Names words;
    console_->OpenText(listing);
    std::vector<std::string> lines;
    while (!console_->AtEnd()) lines.push_back(console_->ReadLine());
    console_->CloseAll();
    // Skips the header and the blank line in front and the blank line and count at the end.
    // Written as i + 2 so that a listing of fewer than two lines cannot wrap the unsigned size.
    for (std::size_t i = 2; i + 2 < lines.size(); ++i) {
      std::istringstream line(lines[i]);
      for (std::string word; line >> word;) words.push_back(word);
    }
    return words;
  }

  int ErrorOfCommand(const std::string& command) {
    return ErrorOf([&] { console_->RunCommand(command); });
  }

  // Declaration order matters: graphics_ is built from adapter_, and console_, which is built on
  // graphics_ and backend_, comes last and is therefore destroyed first.
  AdapterState adapter_;
  GraphicsServices graphics_{adapter_};
  HeadlessBackend backend_{{}};  // the file services take no keys
  fs::path work_;
  std::unique_ptr<ConsoleServices> console_;
};

// "my pic.scn" fits the pattern but must be left out: its blank would split it into words, and
// PIC.SCN is not a file here. A.SCN.BAK does not end in .scn and stays out too.
TEST_F(ConsoleCommandTest, ListsTheMatchingFilesAsUpperCaseWords) {
  for (const char* name : {"PIC1.SCN", "b.scn", "A.SCN", "NOTES.TXT", "A.SCN.BAK", "my pic.scn"}) {
    Touch(name);
  }
  fs::create_directory(work_ / "OLD.SCN");  // folders are not listed
  console_->RunCommand("dir *.scn /w >~temp~.'$$");

  // The order is that of the upper-case names. Sorting the names as stored would put "b.scn" after
  // "PIC1.SCN".
  EXPECT_EQ(ListedScreenFiles("~temp~.'$$"), (Names{"A.SCN", "B.SCN", "PIC1.SCN"}));
  const std::string text = Contents("~temp~.'$$");
  EXPECT_NE(text.find(" Directory of "), std::string::npos);
  EXPECT_NE(text.find("3 File(s)"), std::string::npos);
}

TEST_F(ConsoleCommandTest, WithoutARedirectionReturnsTheListingAndWritesNothing) {
  Touch("A.SCN");
  Touch("b.scn");
  const std::string text = console_->RunCommand("dir *.scn /w");
  // Each name but the last of a row is padded to 16 columns, here 5 letters and 11 blanks, and the
  // count is right-aligned in 9.
  EXPECT_EQ(text, " Directory of .\r\n\r\nA.SCN           B.SCN\r\n\r\n        2 File(s)\r\n");
  Names entries;
  for (const auto& entry : fs::directory_iterator(work_)) {
    entries.push_back(entry.path().filename().string());
  }
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(entries, (Names{"A.SCN", "b.scn"}));
  // Redirected, the same text goes to the file.
  EXPECT_EQ(console_->RunCommand("dir *.scn /w >out.lst"), "");
  EXPECT_EQ(Contents("out.lst"), text);
}

// The first name is UTF-8 on disk and is matched and shown with the single byte 0x82; only its
// ASCII letters change case. The second is not valid UTF-8, so each bad byte shows as "?", which
// the pattern's own "?" matches.
TEST_F(ConsoleCommandTest, NamesAreShownAndMatchedInCodePage437) {
  Touch("caf\xc3\xa9.scn");
  Touch("\xe9t\xe9.scn");
  const std::string text = console_->RunCommand("dir caf\x82.* /w");
  EXPECT_NE(text.find("CAF\x82.SCN\r\n"), std::string::npos);
  EXPECT_NE(text.find(" 1 File(s)"), std::string::npos);
  EXPECT_NE(console_->RunCommand("dir ?t?.scn /w").find("?T?.SCN\r\n"), std::string::npos);
}

TEST_F(ConsoleCommandTest, PutsFiveNamesOnALine) {
  for (char c = 'A'; c <= 'G'; ++c) Touch(std::string(1, c) + ".SCN");
  console_->RunCommand("dir *.scn /w >list.tmp");
  console_->OpenText("list.tmp");
  std::vector<std::string> lines;
  while (!console_->AtEnd()) lines.push_back(console_->ReadLine());
  // Header, blank line, a row of five, a row of two, blank line, count.
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2].substr(0, 17), "A.SCN           B");
  // Every name has exactly one dot, so five dots mean five names.
  EXPECT_EQ(std::count(lines[2].begin(), lines[2].end(), '.'), 5);
  EXPECT_EQ(lines[3].substr(0, 17), "F.SCN           G");
  EXPECT_EQ(lines[4], "");
  EXPECT_EQ(lines[5], "        7 File(s)");
}

// The folder's own name contains ".SCN". If the header showed it, ListedScreenFiles would return a
// third name.
TEST_F(ConsoleCommandTest, AFolderInThePatternIsListedWithoutAddingAName) {
  Touch("old.scn/Y.SCN");
  Touch("old.scn/z.scn");
  Touch("X.SCN");
  console_->RunCommand("dir OLD.SCN\\*.SCN /w >out.lst");
  EXPECT_EQ(ListedScreenFiles("out.lst"), (Names{"Y.SCN", "Z.SCN"}));
}

// Neither case is an error: a listing with a count of 0 is still written.
TEST_F(ConsoleCommandTest, AMissingFolderOrNoMatchListsNothing) {
  console_->RunCommand("dir nowhere/*.scn /w >out.lst");
  EXPECT_TRUE(ListedScreenFiles("out.lst").empty());
  EXPECT_NE(Contents("out.lst").find(" 0 File(s)"), std::string::npos);
  console_->RunCommand("dir *.scn /w >out.lst");
  EXPECT_TRUE(ListedScreenFiles("out.lst").empty());
}

// The listing goes into the existing OUT.LST instead of a second file beside it, and the old text
// is gone, or STALE.SCN would be picked up.
TEST_F(ConsoleCommandTest, ReplacesAnEarlierListingFoundIgnoringCase) {
  std::ofstream(work_ / "OUT.LST") << "STALE.SCN";
  Touch("A.SCN");
  console_->RunCommand("dir *.scn /w >out.lst");
  EXPECT_EQ(ListedScreenFiles("out.lst"), Names{"A.SCN"});
  Names entries;
  for (const auto& entry : fs::directory_iterator(work_)) {
    entries.push_back(entry.path().filename().string());
  }
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(entries, (Names{"A.SCN", "OUT.LST"}));
}

struct PatternCase {
  std::string pattern;
  Names expected;
};

// GoogleTest finds this by argument type and uses it to show the parameter of a failing case.
void PrintTo(const PatternCase& c, std::ostream* out) {
  *out << '"' << c.pattern << '"';
}

class DirPatternTest : public ConsoleCommandTest,
                       public ::testing::WithParamInterface<PatternCase> {};

TEST_P(DirPatternTest, MatchesDosWildcardsIgnoringCase) {
  for (const char* name : {"A.SCN", "pic1.scn", "PIC22.SCN", "NOTES.TXT", "README"}) Touch(name);
  console_->RunCommand("dir " + GetParam().pattern + " /w >list.tmp");
  Names words = ListedWords("list.tmp");
  // The listing file lies in the folder being listed and fits "*.*", so it is dropped to keep the
  // result independent of whether it lists itself.
  std::erase(words, "LIST.TMP");
  EXPECT_EQ(words, GetParam().expected);
}

// "pic?.*" takes PIC1 but not PIC22, since "?" stands for one character. "P*2*" shows that text
// after a star still counts, and "*.*" also takes README, which has no dot.
INSTANTIATE_TEST_SUITE_P(
    Patterns, DirPatternTest,
    ::testing::Values(PatternCase{"*.scn", {"A.SCN", "PIC1.SCN", "PIC22.SCN"}},
                      PatternCase{"?.SCN", {"A.SCN"}}, PatternCase{"pic?.*", {"PIC1.SCN"}},
                      PatternCase{"P*2*", {"PIC22.SCN"}}, PatternCase{"notes.txt", {"NOTES.TXT"}},
                      PatternCase{"*.*", {"A.SCN", "NOTES.TXT", "PIC1.SCN", "PIC22.SCN", "README"}},
                      PatternCase{"*.doc", {}}));

// Letter case, blanks, tabs, the switch's place and even its absence make no difference to the
// result.
class CommandSpellingTest : public ConsoleCommandTest,
                            public ::testing::WithParamInterface<std::string> {};

TEST_P(CommandSpellingTest, IsUnderstood) {
  Touch("A.SCN");
  ASSERT_EQ(ErrorOfCommand(GetParam()), 0);
  EXPECT_EQ(ListedScreenFiles("out.lst"), Names{"A.SCN"});
}

INSTANTIATE_TEST_SUITE_P(Spellings, CommandSpellingTest,
                         ::testing::Values("DIR *.SCN /W >OUT.LST", "dir *.scn /w > out.lst",
                                           "dir /w *.scn>out.lst", "  Dir\t*.scn >out.lst  ",
                                           "dir *.scn >out.lst"));

class UnsupportedCommandTest : public ConsoleCommandTest,
                               public ::testing::WithParamInterface<std::string> {};

TEST_P(UnsupportedCommandTest, IsFeatureUnavailableAndWritesNothing) {
  EXPECT_EQ(ErrorOfCommand(GetParam()), 73);
  // The folder starts empty, so this also proves that a refused command has not created its
  // redirection target.
  EXPECT_TRUE(fs::is_empty(work_));
}

INSTANTIATE_TEST_SUITE_P(Commands, UnsupportedCommandTest,
                         ::testing::Values("", "copy a.scn b.scn >x", "copy a.scn b.scn",
                                           "dir *.scn /p >x", "dirx *.scn >x", "dir *.scn >>x",
                                           "dir a.scn b.scn >x", "dir *.scn >", "dir *.scn >a b"));

// A bad target gets the number of the file error, 76 for a missing folder and 64 for a wildcard,
// not the 73 of an unknown command.
TEST_F(ConsoleCommandTest, TheListingFileFollowsTheFileRules) {
  EXPECT_EQ(ErrorOfCommand("dir *.scn /w >missing/out.lst"), 76);
  EXPECT_EQ(ErrorOfCommand("dir *.scn /w >out?.lst"), 64);
}

}  // namespace
}  // namespace vellamor
