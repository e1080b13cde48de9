// The window program's command line, parsed and as a command. Nothing here opens a
// window: every case ends before one would open.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "tests/editor_fixture.h"
#include "tests/pipe_watchdog.h"

namespace vellamor {
namespace {

using support::TempFolder;
using support::WriteBytes;

CommandLine Parse(std::vector<std::string_view> arguments) {
  return ParseCommandLine(arguments);
}

TEST(CommandLineParse, RunsHelpsAndVersions) {
  EXPECT_EQ(Parse({}).action, CommandLine::Action::kRun);
  EXPECT_EQ(Parse({}).modeDigit, 0);
  EXPECT_EQ(Parse({"--mode", "5"}).modeDigit, 5);
  EXPECT_EQ(Parse({"--mode=6"}).modeDigit, 6);
  EXPECT_EQ(Parse({"PIC.scn"}).file, "PIC.scn");
  EXPECT_EQ(Parse({"--", "-odd.scn"}).file, "-odd.scn");
  EXPECT_EQ(Parse({"--help"}).action, CommandLine::Action::kHelp);
  EXPECT_EQ(Parse({"PIC.scn", "-h"}).action, CommandLine::Action::kHelp);
  EXPECT_EQ(Parse({"--version"}).action, CommandLine::Action::kVersion);
}

class CommandLineMistake : public ::testing::TestWithParam<std::vector<std::string_view>> {};

TEST_P(CommandLineMistake, IsAUsageError) {
  const CommandLine line = Parse(GetParam());
  EXPECT_EQ(line.action, CommandLine::Action::kUsageError);
  EXPECT_FALSE(line.error.empty());
}

INSTANTIATE_TEST_SUITE_P(Arguments, CommandLineMistake,
                         ::testing::Values(std::vector<std::string_view>{"--bogus"},
                                           std::vector<std::string_view>{"-x"},
                                           std::vector<std::string_view>{"--mode"},
                                           std::vector<std::string_view>{"--mode", "0"},
                                           std::vector<std::string_view>{"--mode", "7"},
                                           std::vector<std::string_view>{"--mode=12"},
                                           std::vector<std::string_view>{"A.scn", "B.scn"},
                                           std::vector<std::string_view>{"--mode", "1", "A.scn"},
                                           std::vector<std::string_view>{""}));

struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs the window program with arguments, with no display, so that nothing can open.
Outcome RunWindowProgram(const std::string& arguments) {
  TempFolder dir;
  const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY " +
                              std::string(VELLAMOR_WINDOW_BINARY) + " " + arguments + " >" +
                              (dir / "out").string() + " 2>" + (dir / "err").string();
  const int status = std::system(command.c_str());
  Outcome outcome;
  outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  const std::vector<std::uint8_t> out = support::ReadBytes(dir / "out");
  const std::vector<std::uint8_t> err = support::ReadBytes(dir / "err");
  outcome.out.assign(out.begin(), out.end());
  outcome.err.assign(err.begin(), err.end());
  return outcome;
}

int Lines(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

TEST(WindowCommand, HelpAndVersionPrintAndLeave) {
  const Outcome help = RunWindowProgram("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("usage: vellamor", 0), 0u) << help.out;
  EXPECT_NE(help.out.find("--mode N"), std::string::npos);
  EXPECT_NE(help.out.find("640 x 350, 16 of 64 colours"), std::string::npos);
  EXPECT_TRUE(help.err.empty());
  const Outcome version = RunWindowProgram("--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("vellamor ", 0), 0u);
  EXPECT_EQ(Lines(version.out), 1);
}

TEST(WindowCommand, AnUnknownOptionGivesTheUsageAndStatus2) {
  const Outcome bad = RunWindowProgram("--frobnicate");
  EXPECT_EQ(bad.status, 2);
  EXPECT_TRUE(bad.out.empty());
  EXPECT_NE(bad.err.find("--frobnicate"), std::string::npos);
  EXPECT_NE(bad.err.find("usage: vellamor"), std::string::npos);
}

TEST(WindowCommand, AFileThatCannotBeLoadedGivesOneLineAndStatus1) {
  TempFolder dir;
  WriteBytes(dir / "SHORT.scn", {1, 0, 63, 1});  // mode 1, then nothing
  for (const std::string name : {"MISSING.scn", "SHORT.scn"}) {
    const Outcome outcome = RunWindowProgram((dir / name).string());
    EXPECT_EQ(outcome.status, 1) << name;
    EXPECT_EQ(Lines(outcome.err), 1) << outcome.err;
    EXPECT_NE(outcome.err.find(name), std::string::npos) << outcome.err;
  }
}

// What follows "FILE: " in a one-line message.
std::string ReasonAfter(const std::string& message, const std::string& file) {
  const std::size_t at = message.find(file + ": ");
  if (at == std::string::npos) return "(no reason in: " + message + ")";
  std::string reason = message.substr(at + file.size() + 2);
  if (!reason.empty() && reason.back() == '\n') reason.pop_back();
  return reason;
}

TEST(WindowCommand, GivesTheConvertersReasonForAFileThatCannotBeRead) {
  TempFolder dir;
  std::filesystem::create_directory(dir / "FOLDER.scn");
  ASSERT_TRUE(support::MakePipe(dir / "PIPE.scn"));
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"MISSING.scn", "no such file"},
      {"FOLDER.scn", "is a folder"},
      {"PIPE.scn", "not a regular file"},
  };
  for (const auto& [name, reason] : cases) {
    const std::string path = (dir / name).string();
    const Outcome window = RunWindowProgram(path);
    EXPECT_EQ(window.status, 1) << name;
    EXPECT_EQ(ReasonAfter(window.err, path), reason);
    const std::string command = std::string(VELLAMOR_CONVERT_BINARY) + " " + path + " " +
                                (dir / "out.png").string() + " 2>" + (dir / "err").string();
    EXPECT_NE(std::system(command.c_str()), 0);
    const std::vector<std::uint8_t> err = support::ReadBytes(dir / "err");
    EXPECT_EQ(ReasonAfter(std::string(err.begin(), err.end()), path), reason);
  }
}

TEST(WindowCommand, NoDisplayGivesOneLineAndStatus1) {
  const Outcome outcome = RunWindowProgram("--mode 1");
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(Lines(outcome.err), 1) << outcome.err;
  EXPECT_NE(outcome.err.find("no display"), std::string::npos) << outcome.err;
}

}  // namespace
}  // namespace vellamor
