// vellamor-headless as a command, and its key scripts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <sys/wait.h>

#include "app/headless_command_line.h"
#include "platform/errors.h"
#include "platform/headless_backend.h"
#include "tests/editor_fixture.h"

namespace vellamor {
namespace {

using support::TempFolder;

std::string Ext(int code) {
  return std::string(1, '\0') + static_cast<char>(code);
}

TEST(KeyScript, NamedRepeatedShiftedAndCodedKeys) {
  std::vector<ScriptedKey> keys = ParseKeyScript(
      "a\n{Enter}{Up*3}{Shift+Enter}{Ext:104}{Chr:7}{F1}{F10}{F12}{LBrace}{RBrace}{Bksp}{Space}");
  std::vector<std::string> strings;
  for (const auto& k : keys) strings.push_back(k.key);
  EXPECT_EQ(strings,
            (std::vector<std::string>{"a", "\r", Ext(72), Ext(72), Ext(72), "\r", Ext(104), "\x07",
                                      Ext(59), Ext(68), Ext(134), "{", "}", "\b", " "}));
  EXPECT_FALSE(keys[1].shift);
  EXPECT_TRUE(keys[5].shift);
  EXPECT_FALSE(keys[6].shift);
}

TEST(KeyScript, RejectsBadScripts) {
  for (const char* bad : {"{Enter", "{Nope}", "{Ext:300}", "{Up*x}", "{Chr:}", "{F13}"}) {
    EXPECT_THROW(ParseKeyScript(bad), std::invalid_argument) << bad;
  }
}

TEST(HeadlessBackend, ShiftHoldsUntilTheNextKeyIsTaken) {
  HeadlessBackend backend(ParseKeyScript("{Shift+Enter}x"));
  EXPECT_FALSE(backend.ShiftHeld());
  backend.PollKey();
  EXPECT_TRUE(backend.ShiftHeld());
  EXPECT_TRUE(backend.ShiftHeld());
  backend.WaitKey();
  EXPECT_FALSE(backend.ShiftHeld());
  EXPECT_THROW(backend.PollKey(), ProgramEnd);
}

int RunCommand(const std::string& arguments) {
  std::string command = std::string(VELLAMOR_HEADLESS_BINARY) + " " + arguments + " 2>/dev/null";
  int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(HeadlessCommand, WritesDumpAttributesAndPicture) {
  TempFolder dir;
  {
    std::ofstream keys(dir / "keys.txt");
    keys << "1{Right}+";
  }
  std::string args = "--dir " + dir.Path().string() + " --keys " + (dir / "keys.txt").string() +
                     " --png " + (dir / "s.png").string() + " --attrs " +
                     (dir / "s.attrs").string() + " --dump " + (dir / "s.json").string();
  ASSERT_EQ(RunCommand(args), 0);
  std::string dump = ReadText(dir / "s.json");
  EXPECT_NE(dump.find("\"screenMode\": 1,"), std::string::npos) << dump;
  EXPECT_NE(dump.find("\"ended\": false"), std::string::npos);
  EXPECT_NE(dump.find("\"cursorX\": 170"), std::string::npos);
  EXPECT_NE(dump.find("\"tones\": [[400, 1]]"), std::string::npos);
  EXPECT_NE(dump.find("\"paletteValues\": [0,11,13,15]"), std::string::npos);
  std::vector<std::uint8_t> attrs = support::ReadBytes(dir / "s.attrs");
  ASSERT_EQ(attrs.size(), 320u * 200u);
  EXPECT_EQ(attrs[100 * 320 + 170], 3);
  std::vector<std::uint8_t> png = support::ReadBytes(dir / "s.png");
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(png[1], 'P');
}

TEST(HeadlessCommand, ReadsKeysFromStandardInputAndDumpsTheTextScreen) {
  TempFolder dir;
  std::string command = "printf 'q' | " + std::string(VELLAMOR_HEADLESS_BINARY) + " --dir " +
                        dir.Path().string() + " --keys - --dump " + (dir / "d.json").string();
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::string dump = ReadText(dir / "d.json");
  EXPECT_NE(dump.find("\"screenMode\": 0,"), std::string::npos);
  EXPECT_NE(dump.find("\"Select the screen mode:"), std::string::npos);
  EXPECT_NE(dump.find("[30,30,30"), std::string::npos);  // yellow on blue
}

TEST(HeadlessCommand, FailsOnABadOptionOrScript) {
  TempFolder dir;
  EXPECT_NE(RunCommand("--bogus x"), 0);
  EXPECT_NE(RunCommand("--dir"), 0);
  EXPECT_NE(RunCommand("--dir " + (dir / "missing").string()), 0);
  {
    std::ofstream keys(dir / "bad.txt");
    keys << "{Nope}";
  }
  EXPECT_NE(RunCommand("--dir " + dir.Path().string() + " --keys " + (dir / "bad.txt").string()),
            0);
  EXPECT_NE(RunCommand("--keys " + (dir / "absent.txt").string()), 0);
}

TEST(HeadlessCommand, HelpAndVersionEndAtOnceWithStatusZero) {
  EXPECT_EQ(RunCommand("--help >/dev/null"), 0);
  EXPECT_EQ(RunCommand("--dump x.json -h >/dev/null"), 0);
  EXPECT_EQ(RunCommand("--version >/dev/null"), 0);
  const std::string help = HeadlessHelpText();
  EXPECT_EQ(help.rfind(HeadlessUsageLine() + "\n", 0), 0u) << help;
  for (const char* option : {"--dir DIR", "--data DIR", "--keys FILE", "--png FILE", "--attrs FILE",
                             "--dump FILE", "--help", "--version"}) {
    EXPECT_NE(help.find(option), std::string::npos) << option;
  }
}

TEST(HeadlessCommandLine, TakesEveryOption) {
  const std::vector<std::string_view> arguments{"--dir", "D",      "--data=R", "--keys",
                                                "-",     "--png",  "s.png",    "--attrs",
                                                "s.a",   "--dump", "s.json"};
  const HeadlessCommandLine line = ParseHeadlessCommandLine(arguments);
  ASSERT_EQ(line.action, CommandAction::kRun) << line.error;
  EXPECT_EQ(line.dir, "D");
  EXPECT_EQ(line.data, "R");
  EXPECT_EQ(line.keys, "-");
  EXPECT_EQ(line.png, "s.png");
  EXPECT_EQ(line.attrs, "s.a");
  EXPECT_EQ(line.dump, "s.json");
  const HeadlessCommandLine none = ParseHeadlessCommandLine({});
  EXPECT_EQ(none.dir, ".");
  EXPECT_FALSE(none.data || none.keys || none.png || none.attrs || none.dump);
}

TEST(HeadlessCommandLine, SaysWhatIsWrong) {
  const std::vector<std::pair<std::vector<std::string_view>, std::string>> cases = {
      {{"--bogus", "x"}, "unknown option --bogus"},
      {{"--dir"}, "--dir needs a value"},
      {{"script.keys"}, "unexpected argument script.keys"},
  };
  for (const auto& [arguments, error] : cases) {
    const HeadlessCommandLine line = ParseHeadlessCommandLine(arguments);
    EXPECT_EQ(line.action, CommandAction::kUsageError) << error;
    EXPECT_EQ(line.error, error);
  }
}

}  // namespace
}  // namespace vellamor
