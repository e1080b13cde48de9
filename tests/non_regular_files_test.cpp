// A named pipe or a folder under the name of a file the program reads or writes: the
// command reports "Bad file name." at once, nothing waits, and the entry stays as it
// was. Quitting still ends, on the plain end screen.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <tuple>

#include "tests/editor_fixture.h"
#include "tests/pipe_watchdog.h"

namespace vellamor {
namespace {

namespace fs = std::filesystem;
using support::PipeWatchdog;
using support::RunKeys;
using support::TempFolder;
using support::TextRow;

enum class Kind { kPipe, kFolder };

void PrintTo(Kind kind, std::ostream* out) {
  *out << (kind == Kind::kPipe ? "a named pipe" : "a folder");
}

struct UseCase {
  const char* what;
  const char* name;  // the entry in the working folder
  const char* keys;
  int messageRow;  // where "Bad file name." stands; 0: the program ends instead
};

std::ostream& operator<<(std::ostream& out, const UseCase& c) {
  return out << c.what;
}

const UseCase kUses[] = {
    {"loading a screen", "pic.scn", "1{Esc}Cpic{Enter}", 14},
    {"saving a screen", "pic.scn", "1{Esc}Bpic{Enter}", 14},
    {"loading a palette", "pal.PAL", "1{Esc}Epal{Enter}", 14},
    {"merging a palette", "pal.PAL", "1{Esc}Fpal{Enter}", 14},
    {"saving a palette", "pal.PAL", "1{Esc}Dpal{Enter}", 14},
    {"the default palette at start-up", "Vellamor.pal", "6", 1},
    {"the manual", "vellamor.doc", "1{Esc}H", 2},
    {"the end screen", "vellamor.end", "1{Esc}Qnk", 0},
};

using EntryParam = std::tuple<UseCase, Kind>;

std::string TestName(const ::testing::TestParamInfo<EntryParam>& param) {
  std::string name = std::get<0>(param.param).what;
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name + (std::get<1>(param.param) == Kind::kPipe ? "_pipe" : "_folder");
}

class NonRegularEntry : public ::testing::TestWithParam<EntryParam> {};

TEST_P(NonRegularEntry, IsABadFileNameAndNothingWaits) {
  const auto& [use, kind] = GetParam();
  TempFolder dir;
  const fs::path entry = dir / use.name;
  if (kind == Kind::kPipe) {
    ASSERT_TRUE(support::MakePipe(entry));
  } else {
    fs::create_directory(entry);
  }

  RunResult r;
  {
    PipeWatchdog watchdog(dir.Path());
    r = RunKeys(use.keys, dir.Path());
    EXPECT_FALSE(watchdog.HadToUnblock()) << "the program waited on the pipe";
  }
  if (use.messageRow == 0) {
    EXPECT_TRUE(r.ended);
    EXPECT_NE(TextRow(r.adapter, 12).find("Thank you for painting with Vellamor."),
              std::string::npos);
  } else {
    EXPECT_FALSE(r.ended);
    EXPECT_EQ(TextRow(r.adapter, use.messageRow), "Bad file name.");
    EXPECT_EQ(TextRow(r.adapter, use.messageRow + 1), "Press a key");
  }
  // The entry is as it was, and nothing else was left in the folder.
  if (kind == Kind::kPipe) {
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(entry)));
  } else {
    EXPECT_TRUE(fs::is_directory(fs::symlink_status(entry)));
    EXPECT_TRUE(fs::is_empty(entry));
  }
  int entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.Path())) ++entries;
  EXPECT_EQ(entries, 1);
}

INSTANTIATE_TEST_SUITE_P(Uses, NonRegularEntry,
                         ::testing::Combine(::testing::ValuesIn(kUses),
                                            ::testing::Values(Kind::kPipe, Kind::kFolder)),
                         TestName);

}  // namespace
}  // namespace vellamor
