// The window's settings file: its text read and written, where it lives, and what a
// run does with a file that is missing, damaged, unreadable, not a regular file, or in
// a folder that cannot be written: the defaults and one line on standard error, never
// a failure, and the file left as it was.
#include "platform/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/editor_fixture.h"
#include "tests/ordinary_user.h"
#include "tests/pipe_watchdog.h"

namespace vellamor {

// GoogleTest finds this through the namespace of WindowSettings. It therefore stands outside the
// unnamed namespace, where the lookup would miss it and failures would not use this text.
void PrintTo(const WindowSettings& settings, std::ostream* out) {
  *out << "strip " << (settings.stripShown ? "on" : "off");
  if (settings.windowSize) {
    *out << ", window " << settings.windowSize->width << " x " << settings.windowSize->height;
  }
}

namespace {

namespace fs = std::filesystem;
using support::OrdinaryUser;
using support::PipeWatchdog;
using support::ReadBytes;
using support::TempFolder;
using support::WriteBytes;

// The bytes are copied by length, not up to a NUL, so a view that holds one is kept whole.
std::vector<std::uint8_t> Bytes(std::string_view text) {
  return {text.begin(), text.end()};
}

std::string TextOf(const fs::path& path) {
  const std::vector<std::uint8_t> bytes = ReadBytes(path);
  return {bytes.begin(), bytes.end()};
}

// Only line ends are counted, so a last line without one does not add to the result. The tests
// below use this to tell one complaint from none or several.
int LineCount(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

struct ReadCase {
  // Shown in place of the parameter when a test fails, as the text itself may hold line ends or be
  // empty.
  const char* what;
  std::string text;
  WindowSettings settings;
};

void PrintTo(const ReadCase& c, std::ostream* out) {
  *out << c.what;
}

class ParseSettingsTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ParseSettingsTest, ReadsWhatTheFileSays) {
  const ParsedSettings parsed = ParseSettings(GetParam().text);
  // An empty damage string is how the parser reports that it accepted the whole text.
  EXPECT_EQ(parsed.damage, "");
  EXPECT_EQ(parsed.settings, GetParam().settings);
}

// A name the text does not set keeps its default: the strip shown and no window size. So a file
// with only a window line expects true for the strip. Blanks around names and values and a CR
// before the line end are dropped, and unknown names are passed over. Nine digits are the most a
// window number may have; ten are among the damaged cases below.
INSTANTIATE_TEST_SUITE_P(
    Files, ParseSettingsTest,
    ::testing::Values(
        ReadCase{"empty", "", {}},
        ReadCase{"as written",
                 "# Vellamor's window settings.\nstrip=off\nwindow=1092x859\n",
                 {false, PixelSize{1092, 859}}},
        ReadCase{"no end of line", "strip=off", {false, std::nullopt}},
        ReadCase{"CR LF and blanks",
                 "\r\n  strip = on \r\n\twindow= 800x600\r\n",
                 {true, PixelSize{800, 600}}},
        ReadCase{"notes and blank lines",
                 "#\n\n# strip=off\n   \nwindow=640x480\n",
                 {true, PixelSize{640, 480}}},
        ReadCase{"an unknown name", "colour=blue\nstrip=off\n", {false, std::nullopt}},
        ReadCase{"the last of a name counts",
                 "strip=off\nstrip=on\nwindow=1x2\nwindow=3x4\n",
                 {true, PixelSize{3, 4}}},
        ReadCase{"nine digits", "window=999999999x1\n", {true, PixelSize{999999999, 1}}}));

struct DamageCase {
  const char* what;
  // A std::string and not a char pointer, because two of the cases hold a NUL that must reach the
  // parser.
  std::string text;
  std::string damage;
};

void PrintTo(const DamageCase& c, std::ostream* out) {
  *out << c.what;
}

class DamagedSettingsTest : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedSettingsTest, GiveTheDefaultsAndSayWhere) {
  const ParsedSettings parsed = ParseSettings(GetParam().text);
  EXPECT_EQ(parsed.damage, GetParam().damage);
  // One bad line discards the good ones too. In "after good lines" strip=off comes first, yet the
  // strip is back at its default.
  EXPECT_EQ(parsed.settings, WindowSettings{});
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedSettingsTest,
    ::testing::Values(
        DamageCase{"no equals sign", "strip\n", "line 1 is not name=value"},
        DamageCase{"after good lines", "strip=off\n\n# a note\nwindow\n",
                   "line 4 is not name=value"},
        DamageCase{"strip neither on nor off", "strip=yes\n", "line 1: strip is on or off"},
        DamageCase{"strip in capitals", "strip=ON\n", "line 1: strip is on or off"},
        DamageCase{"strip empty", "window=8x8\nstrip=\n", "line 2: strip is on or off"},
        DamageCase{"window one number", "window=800\n", "line 1: window is WIDTHxHEIGHT"},
        DamageCase{"window zero", "window=0x600\n", "line 1: window is WIDTHxHEIGHT"},
        DamageCase{"window negative", "window=-800x600\n", "line 1: window is WIDTHxHEIGHT"},
        DamageCase{"window plus sign", "window=+800x600\n", "line 1: window is WIDTHxHEIGHT"},
        DamageCase{"window three numbers", "window=8x6x4\n", "line 1: window is WIDTHxHEIGHT"},
        DamageCase{"window with a blank inside", "window=80 0x600\n",
                   "line 1: window is WIDTHxHEIGHT"},
        DamageCase{"window ten digits", "window=1000000000x600\n",
                   "line 1: window is WIDTHxHEIGHT"},
        DamageCase{"window past int", "window=99999999999999999999x1\n",
                   "line 1: window is WIDTHxHEIGHT"},
        DamageCase{"window capital X", "window=800X600\n", "line 1: window is WIDTHxHEIGHT"},
        DamageCase{"binary",
                   std::string("\x7F"
                               "ELF\0\x01\x02\xFF\n",
                               9),
                   "line 1 is not name=value"},
        DamageCase{"a NUL in a value", std::string("strip=on\0\n", 10),
                   "line 1: strip is on or off"}));

TEST(SettingsText, ReadsBackAsWritten) {
  // Covers the strip on and off, each with and without a window size, up to the largest width or
  // height the parser takes. A change to the written form must stay readable by ParseSettings.
  for (const WindowSettings& settings : {WindowSettings{}, WindowSettings{false, std::nullopt},
                                         WindowSettings{true, PixelSize{1092, 859}},
                                         WindowSettings{false, PixelSize{1, 999999999}}}) {
    const ParsedSettings parsed = ParseSettings(SettingsText(settings));
    EXPECT_EQ(parsed.damage, "");
    EXPECT_EQ(parsed.settings, settings);
  }
}

TEST(SettingsPath, FollowsXdgConfigHomeElseHome) {
  // The first argument counts only if it is an absolute path; a relative, empty or null one falls
  // back to .config under the second. If that is not absolute either, the result is an empty path,
  // which SettingsFile takes as having no file at all.
  EXPECT_EQ(SettingsPath("/cfg", "/home/u"), fs::path("/cfg/vellamor/settings"));
  EXPECT_EQ(SettingsPath("relative", "/home/u"), fs::path("/home/u/.config/vellamor/settings"));
  EXPECT_EQ(SettingsPath("", "/home/u"), fs::path("/home/u/.config/vellamor/settings"));
  EXPECT_EQ(SettingsPath(nullptr, "/home/u"), fs::path("/home/u/.config/vellamor/settings"));
  EXPECT_EQ(SettingsPath(nullptr, "u"), fs::path());
  EXPECT_EQ(SettingsPath(nullptr, nullptr), fs::path());
}

class SettingsFileTest : public ::testing::Test {
 protected:
  // Must be declared before path, which is built from it. GoogleTest makes a new fixture for each
  // test, so each starts with an empty folder, in which "config" and "vellamor" do not exist yet.
  TempFolder folder;
  fs::path path = folder / "config" / "vellamor" / "settings";
  // Differs from the defaults in both fields, so a save that did nothing cannot pass for one that
  // worked.
  const WindowSettings changed{false, PixelSize{800, 620}};
};

TEST_F(SettingsFileTest, AMissingFileIsAFirstRunAndTheSaveMakesItsFolders) {
  // The capture starts before the constructor, since that is where the file is read and a
  // complaint could already be printed.
  testing::internal::CaptureStderr();
  SettingsFile file(path);
  EXPECT_FALSE(file.Remembered());
  EXPECT_EQ(file.Settings(), WindowSettings{});
  file.Save(changed);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(ParseSettings(TextOf(path)).settings, changed);
  // A second object has to read the file afresh, so its answers come from the disk and not from
  // what the first one remembers.
  const SettingsFile again(path);
  EXPECT_TRUE(again.Remembered());
  EXPECT_EQ(again.Settings(), changed);
}

TEST_F(SettingsFileTest, SettingsAlreadyOnFileAreNotWrittenAgain) {
  fs::create_directories(path.parent_path());
  // The same settings as changed, but in another order and with a note that SettingsText would not
  // reproduce. If Save wrote the file again, the text would differ.
  const std::string text = "# mine\nwindow=800x620\nstrip=off\n";
  WriteBytes(path, Bytes(text));
  SettingsFile file(path);
  file.Save(changed);
  EXPECT_EQ(TextOf(path), text);
  // Now the settings do differ from those on file, so this save has to go through; it shows that
  // the first one was skipped for being equal and not for some other cause.
  file.Save(WindowSettings{});
  EXPECT_EQ(ParseSettings(TextOf(path)).settings, WindowSettings{});
}

TEST_F(SettingsFileTest, NoPathReadsAndWritesNothing) {
  // The braces matter: with round brackets this line would declare a function instead of an
  // object.
  SettingsFile file{fs::path()};
  file.Save(changed);
  EXPECT_FALSE(file.Remembered());
  EXPECT_TRUE(fs::is_empty(folder.Path()));
}

// What is there at the settings' path, and how it is made.
enum class Entry { kDamaged, kTooLarge, kFolder, kPipe, kUnreadable };

struct EntryCase {
  const char* what;
  Entry entry;
  // Only a part of the line is given, as the test searches for it next to the path.
  const char* reason;  // in the line on standard error
};

void PrintTo(const EntryCase& c, std::ostream* out) {
  *out << c.what;
}

// SettingsFileTest is already a Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class UnreadSettingsTest : public SettingsFileTest,
                           public ::testing::WithParamInterface<EntryCase> {};

TEST_P(UnreadSettingsTest, GiveTheDefaultsOneLineAndAreLeftAsTheyAre) {
  fs::create_directories(path.parent_path());
  switch (GetParam().entry) {
    case Entry::kDamaged:
      WriteBytes(path, Bytes("strip=on\nwindow=big\n"));
      break;
    case Entry::kTooLarge:
      // The text comes to 70011 bytes, above the limit of 65536. Its first line is valid and turns
      // the strip off, so the defaults expected below also show that the start of the file was not
      // used.
      WriteBytes(path, Bytes("strip=off\n" + std::string(70000, '#') + "\n"));
      break;
    case Entry::kFolder:
      fs::create_directory(path);
      break;
    case Entry::kPipe:
      ASSERT_TRUE(support::MakePipe(path));
      break;
    case Entry::kUnreadable:
      WriteBytes(path, Bytes("strip=off\n"));
      // The permissions go last, as the file has to be written first.
      fs::permissions(path, fs::perms::none);
      break;
  }
  // symlink_status looks at the entry itself and does not follow a link. Type and content are
  // noted now so that both can be compared after the run.
  const auto before = fs::symlink_status(path).type();
  const std::vector<std::uint8_t> bytes =
      fs::is_regular_file(path) ? ReadBytes(path) : std::vector<std::uint8_t>();
  {
    const OrdinaryUser user(folder.Path());
    // Permission bits do not hold back root, so the unreadable case needs a user without that
    // privilege. The skip comes before the capture starts, so that standard error is not left
    // redirected.
    if (!user.Problem().empty()) GTEST_SKIP() << user.Problem();
    // Opening a pipe to read can block until someone opens the other end. The watchdog has to be
    // in place before SettingsFile touches the path, and the test fails if it was needed to get
    // things moving.
    const PipeWatchdog watchdog(folder.Path());
    testing::internal::CaptureStderr();
    SettingsFile file(path);
    // Two saves with different settings, so at least one differs from whatever the object holds.
    // Neither may replace the entry, and neither may add a line to the one printed for the failed
    // read.
    file.Save(changed);
    file.Save(WindowSettings{});
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(watchdog.HadToUnblock());
    EXPECT_FALSE(file.Remembered());
    EXPECT_EQ(file.Settings(), WindowSettings{});
    EXPECT_EQ(LineCount(said), 1) << said;
    EXPECT_NE(said.find(path.string()), std::string::npos) << said;
    EXPECT_NE(said.find(GetParam().reason), std::string::npos) << said;
  }
  EXPECT_EQ(fs::symlink_status(path).type(), before);
  // Only a regular file has bytes to compare; reading the pipe here would block.
  if (before == fs::file_type::regular) {
    EXPECT_EQ(ReadBytes(path), bytes);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Entries, UnreadSettingsTest,
    ::testing::Values(EntryCase{"damaged", Entry::kDamaged, "line 2: window is WIDTHxHEIGHT"},
                      EntryCase{"too large", Entry::kTooLarge, "larger than 64 KiB"},
                      EntryCase{"a folder", Entry::kFolder, "ignored"},
                      EntryCase{"a named pipe", Entry::kPipe, "ignored"},
                      EntryCase{"unreadable", Entry::kUnreadable, "ignored"}),
    [](const auto& test) {
      // GoogleTest allows only letters, digits and underscores in these names, so "too large"
      // becomes "too_large".
      std::string name = test.param.what;
      for (char& c : name) {
        if (c == ' ') c = '_';
      }
      return name;
    });

struct WriteFailureCase {
  const char* what;
  bool blockedByFile;  // a file where the settings' folder would go, else a read-only folder
};

void PrintTo(const WriteFailureCase& c, std::ostream* out) {
  *out << c.what;
}

class UnwritableSettingsTest : public SettingsFileTest,
                               public ::testing::WithParamInterface<WriteFailureCase> {};

TEST_P(UnwritableSettingsTest, CostOneLineForTheRunAndNoFailure) {
  if (GetParam().blockedByFile) {
    fs::create_directories(path.parent_path().parent_path());
    // A plain file takes the place of the "vellamor" folder, so the folders leading to the
    // settings cannot be made.
    WriteBytes(path.parent_path(), Bytes("not a folder"));
  } else {
    fs::create_directories(path.parent_path());
  }
  {
    const OrdinaryUser user(folder.Path());
    if (!user.Problem().empty()) GTEST_SKIP() << user.Problem();
    if (!GetParam().blockedByFile) {
      // Without the write bit no file can be created in the folder, but it can still be entered.
      // The missing settings file is thus seen as missing, as on a first run.
      fs::permissions(path.parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
    }
    testing::internal::CaptureStderr();
    SettingsFile file(path);
    // The single line expected below is the one about saving, so the read before it must stay
    // silent in both cases. The first save that fails prints it, and the later ones fail without a
    // word.
    file.Save(changed);
    file.Save(WindowSettings{});
    file.Save(changed);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(file.Remembered());
    EXPECT_EQ(LineCount(said), 1) << said;
    EXPECT_NE(said.find("cannot save the settings"), std::string::npos) << said;
    // Gives the write bit back, without which the contents of the folder could not be removed
    // later.
    if (!GetParam().blockedByFile) fs::permissions(path.parent_path(), fs::perms::owner_all);
  }
  EXPECT_FALSE(fs::exists(path));
  if (GetParam().blockedByFile) {
    // The save must not clear away the file that blocks it.
    EXPECT_EQ(TextOf(path.parent_path()), "not a folder");
  }
}

INSTANTIATE_TEST_SUITE_P(Folders, UnwritableSettingsTest,
                         ::testing::Values(WriteFailureCase{"a file in the way", true},
                                           WriteFailureCase{"a read-only folder", false}),
                         [](const auto& test) {
                           return test.param.blockedByFile ? "File" : "ReadOnly";
                         });

}  // namespace
}  // namespace vellamor
