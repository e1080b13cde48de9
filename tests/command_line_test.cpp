// The window program's command line, parsed and as a command. Nothing here opens a
// window: every case ends before one would open.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/headless_runner.h"
#include "app/rescue_record.h"
#include "app/state_folder.h"
#include "tests/editor_fixture.h"
#include "tests/pipe_watchdog.h"

namespace vellamor {
namespace {

using support::TempFolder;
using support::WriteBytes;

// Checks the command line twice: first by calling the parser directly, then by running the built
// window program and reading its exit status and both output streams. RunWindowProgram removes the
// display variables and captures the output in a temporary folder, and the later tests look for
// whole lines or fragments in it. The RescuedList fixture first makes real rescues with the
// headless runner, in a state folder that the program is then pointed to through its environment.
// The converter is run as well, to hold both programs to the same reasons for an unreadable file.
CommandLine Parse(std::vector<std::string_view> arguments) {
  return ParseCommandLine(arguments);
}

TEST(CommandLineParse, RunsHelpsAndVersions) {
  EXPECT_EQ(Parse({}).action, CommandLine::Action::kRun);
  EXPECT_EQ(Parse({}).modeDigit, 0);
  EXPECT_EQ(Parse({"--mode", "5"}).modeDigit, 5);
  EXPECT_EQ(Parse({"--mode=6"}).modeDigit, 6);
  EXPECT_EQ(Parse({"PIC.scn"}).file, "PIC.scn");
  // After "--" a name that begins with a dash is taken as a file, not as an option.
  EXPECT_EQ(Parse({"--", "-odd.scn"}).file, "-odd.scn");
  EXPECT_EQ(Parse({"--help"}).action, CommandLine::Action::kHelp);
  // Help wins even when a file was named before it.
  EXPECT_EQ(Parse({"PIC.scn", "-h"}).action, CommandLine::Action::kHelp);
  EXPECT_EQ(Parse({"--version"}).action, CommandLine::Action::kVersion);
  EXPECT_FALSE(Parse({}).listRescued);
  EXPECT_TRUE(Parse({"--rescued"}).listRescued);
  // The list has no action of its own: it is a flag beside kRun, so code that looks at the action
  // alone would miss it.
  EXPECT_EQ(Parse({"--rescued"}).action, CommandLine::Action::kRun);
}

class CommandLineMistake : public ::testing::TestWithParam<std::vector<std::string_view>> {};

TEST_P(CommandLineMistake, IsAUsageError) {
  const CommandLine line = Parse(GetParam());
  EXPECT_EQ(line.action, CommandLine::Action::kUsageError);
  // The message is required too, since it is what tells the user which argument was wrong.
  EXPECT_FALSE(line.error.empty());
}

// Modes run from 1 to 6, so 0 and 7 are the nearest values outside. "--mode", a file and
// "--rescued" are each accepted alone but exclude one another, and an empty argument does not
// count as a file name.
INSTANTIATE_TEST_SUITE_P(Arguments, CommandLineMistake,
                         ::testing::Values(std::vector<std::string_view>{"--bogus"},
                                           std::vector<std::string_view>{"-x"},
                                           std::vector<std::string_view>{"--mode"},
                                           std::vector<std::string_view>{"--mode", "0"},
                                           std::vector<std::string_view>{"--mode", "7"},
                                           std::vector<std::string_view>{"--mode=12"},
                                           std::vector<std::string_view>{"A.scn", "B.scn"},
                                           std::vector<std::string_view>{"--mode", "1", "A.scn"},
                                           std::vector<std::string_view>{"--rescued", "A.scn"},
                                           std::vector<std::string_view>{"--mode=2", "--rescued"},
                                           std::vector<std::string_view>{""}));

struct Outcome {
  // Stays at -1 for a program that did not exit by itself, for instance one ended by a signal, so
  // no expected status can match it.
  int status = -1;
  std::string out;
  std::string err;
};

// Runs the window program with arguments, with no display, so that nothing can open;
// environment: more of env's arguments, as "NAME=VALUE" or "-u NAME".
Outcome RunWindowProgram(const std::string& arguments, const std::string& environment = "") {
  // A folder for this one call, so that runs do not mix their output. It has to live until both
  // files have been read.
  TempFolder dir;
  // The command goes through the shell, which is what splits "--mode 1" into two arguments and
  // carries out the redirections. The extra environment text comes before the program's name
  // because env reads its own arguments first.
  const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY " + environment + " " +
                              std::string(VELLAMOR_WINDOW_BINARY) + " " + arguments + " >" +
                              (dir / "out").string() + " 2>" + (dir / "err").string();
  const int status = std::system(command.c_str());
  Outcome outcome;
  // std::system returns a wait status, not the exit code, so the code has to be extracted before
  // it can be compared with 0, 1 or 2.
  outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  const std::vector<std::uint8_t> out = support::ReadBytes(dir / "out");
  const std::vector<std::uint8_t> err = support::ReadBytes(dir / "err");
  outcome.out.assign(out.begin(), out.end());
  outcome.err.assign(err.begin(), err.end());
  return outcome;
}

// Counts newlines, so a message without a final newline counts as none. A check for one line
// therefore also asks that the line is ended.
int Lines(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

TEST(WindowCommand, HelpAndVersionPrintAndLeave) {
  const Outcome help = RunWindowProgram("--help");
  EXPECT_EQ(help.status, 0);
  // A result of 0 from rfind with position 0 means that the text begins with the usage line.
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
  // The usage goes to standard error here, unlike with --help, so standard output stays empty for
  // whatever reads it.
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
    // One line means that the usage text is not added: the command was well formed and it was the
    // file that failed.
    EXPECT_EQ(Lines(outcome.err), 1) << outcome.err;
    EXPECT_NE(outcome.err.find(name), std::string::npos) << outcome.err;
  }
}

// What follows "FILE: " in a one-line message.
std::string ReasonAfter(const std::string& message, const std::string& file) {
  const std::size_t at = message.find(file + ": ");
  // The whole message is returned in brackets, so that a failed comparison shows what the program
  // really printed.
  if (at == std::string::npos) return "(no reason in: " + message + ")";
  // The 2 skips the colon and the space after the file name.
  std::string reason = message.substr(at + file.size() + 2);
  if (!reason.empty() && reason.back() == '\n') reason.pop_back();
  return reason;
}

// Each path is given to both programs and each answer is compared with the same expected reason,
// so the two cannot drift apart in their wording unnoticed.
TEST(WindowCommand, GivesTheConvertersReasonForAFileThatCannotBeRead) {
  TempFolder dir;
  std::filesystem::create_directory(dir / "FOLDER.scn");
  // An assertion that ends the test, because the PIPE.scn case means nothing without the pipe.
  // Opening a pipe for reading normally waits for a writer, so the programs have to recognise it
  // instead of simply reading it.
  ASSERT_TRUE(support::MakePipe(dir / "PIPE.scn"));
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"MISSING.scn", "no such file"},
      {"FOLDER.scn", "is a folder"},
      {"PIPE.scn", "not a regular file"},
  };
  // The full path is used in the command and in the search, since the message repeats the file as
  // it was given.
  for (const auto& [name, reason] : cases) {
    const std::string path = (dir / name).string();
    const Outcome window = RunWindowProgram(path);
    EXPECT_EQ(window.status, 1) << name;
    EXPECT_EQ(ReasonAfter(window.err, path), reason);
    // The converter also needs an output name, but the run must fail on its input.
    const std::string command = std::string(VELLAMOR_CONVERT_BINARY) + " " + path + " " +
                                (dir / "out.png").string() + " 2>" + (dir / "err").string();
    EXPECT_NE(std::system(command.c_str()), 0);
    const std::vector<std::uint8_t> err = support::ReadBytes(dir / "err");
    EXPECT_EQ(ReasonAfter(std::string(err.begin(), err.end()), path), reason);
  }
}

TEST(WindowCommand, NoDisplayGivesOneLineAndStatus1) {
  // The arguments are valid, so the program gets past parsing and fails at the missing display,
  // which RunWindowProgram guarantees.
  const Outcome outcome = RunWindowProgram("--mode 1");
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(Lines(outcome.err), 1) << outcome.err;
  EXPECT_NE(outcome.err.find("no display"), std::string::npos) << outcome.err;
}

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // getline drops the newline and yields no extra empty entry after the last one, so the size is
  // the number of lines printed.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool StartsWith(const std::string& text, const std::string& start) {
  // Searching backwards from position 0 tries just the start of the text, without scanning the
  // rest of it.
  return text.rfind(start, 0) == 0;
}

// `vellamor --rescued` over rescues made by closing drawings in the headless runner,
// with XDG_STATE_HOME at a folder of the test's own.
class RescuedList : public ::testing::Test {
 protected:
  // Just the working folder is made here; the state folder is left to the code under test, so a
  // test that closes no drawing starts without one.
  RescuedList() { std::filesystem::create_directories(work_); }

  // Built from the same stateHome_ that List() passes as XDG_STATE_HOME, so the headless runner
  // and the window program agree on where the record is.
  std::filesystem::path State() const { return StateFolderOf(stateHome_.c_str(), nullptr); }
  // Closes a drawing in a working folder: the rescue, noted.
  std::filesystem::path Close(const std::string& keys, const std::filesystem::path& work) {
    // The keys make a drawing, and {Close} then ends the run as closing the window would, which is
    // what produces the rescue.
    RunOptions options{work, VELLAMOR_STAGED_DATA, keys + "{Close}"};
    options.stateFolder = State();
    const RunResult closed = RunHeadless(options);
    // Checked here because a rescue that was not noted in the record would appear later as a
    // puzzling gap in the list.
    EXPECT_TRUE(closed.rescue.noted) << closed.rescue.message;
    return closed.rescue.path;
  }
  Outcome List() const {
    return RunWindowProgram("--rescued", "XDG_STATE_HOME=" + stateHome_.string());
  }

  // Declared first because members are initialised in order of declaration and the two paths below
  // are built from it.
  TempFolder root_;
  std::filesystem::path work_ = root_ / "work";
  std::filesystem::path stateHome_ = root_ / "state";
};

TEST_F(RescuedList, NamesEveryRescueByItsFullPathNewestFirst) {
  const std::filesystem::path first = Close("1D", work_);
  // The folder "gone" is never created, so the rescue cannot be written beside the drawing and its
  // place differs from that of the other two.
  const std::filesystem::path second = Close("6D", work_ / "gone");  // into the state folder
  const std::filesystem::path third = Close("3D", work_);
  EXPECT_EQ(second.parent_path(), State() / "rescue");
  const Outcome listed = List();
  EXPECT_EQ(listed.status, 0);
  EXPECT_EQ(listed.err, "");
  const std::vector<std::string> lines = LinesOf(listed.out);
  ASSERT_EQ(lines.size(), 3u) << listed.out;
  EXPECT_TRUE(StartsWith(lines[0], third.string() + "  ")) << listed.out;
  // The size and colours come from the mode picked by the first key: 3 for this line, 6 for the
  // next.
  EXPECT_TRUE(lines[0].ends_with("  320 x 200, 16 colours")) << listed.out;
  EXPECT_TRUE(StartsWith(lines[1], second.string() + "  ")) << listed.out;
  EXPECT_TRUE(lines[1].ends_with("  320 x 200, 256 colours")) << listed.out;
  EXPECT_TRUE(StartsWith(lines[2], first.string() + "  ")) << listed.out;
  // Listing lets go of nothing.
  EXPECT_EQ(List().out, listed.out);
}

TEST_F(RescuedList, GoesByTheTimesAndLeavesOutTheFilesThatAreGone) {
  const std::filesystem::path a = Close("1D", work_);
  const std::filesystem::path b = Close("1D", work_);
  const std::filesystem::path c = Close("1D", work_);
  const std::filesystem::path gone = Close("1D", work_);
  std::filesystem::remove(gone);
  // The record is rewritten with chosen times. The removed file has the newest, so it would lead
  // the list if it were not left out. Of the others a is newest, then c 60 seconds earlier, then b
  // another 60, an order that matches neither the creation nor the record.
  WriteRescueRecord(
      State(), {{a, 1766313720, 1}, {gone, 1766313990, 1}, {b, 1766313600, 2}, {c, 1766313660, 3}});
  const std::vector<std::string> lines = LinesOf(List().out);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_TRUE(StartsWith(lines[0], a.string() + "  ")) << lines[0];
  EXPECT_TRUE(StartsWith(lines[1], c.string() + "  ")) << lines[1];
  EXPECT_TRUE(StartsWith(lines[2], b.string() + "  ")) << lines[2];
}

TEST_F(RescuedList, WithNoneItSaysSoInOneLine) {
  // The first environment names a state folder that was never filled; the second removes both
  // variables, so there is no place to look at all. Both count as an empty list and not as an
  // error.
  for (const std::string& environment :
       {"XDG_STATE_HOME=" + stateHome_.string(), std::string("-u XDG_STATE_HOME -u HOME")}) {
    const Outcome listed = RunWindowProgram("--rescued", environment);
    EXPECT_EQ(listed.status, 0) << environment;
    EXPECT_EQ(listed.out, "no rescued picture is waiting\n") << environment;
    EXPECT_EQ(listed.err, "") << environment;
  }
}

TEST_F(RescuedList, ADamagedRecordIsOneLineOnStandardErrorAndTheRestIsListed) {
  const std::filesystem::path kept = Close("2D", work_);
  const std::vector<std::uint8_t> good = support::ReadBytes(RecordFile(State()));
  // Two broken lines: one of bytes that are not text, and one holding just "42". They go before
  // the good entry, so reading must carry on past them to find it.
  std::vector<std::uint8_t> damaged = {0, 1, 2, 0xFF, '\n', '4', '2', '\n'};
  damaged.insert(damaged.end(), good.begin(), good.end());
  WriteBytes(RecordFile(State()), damaged);
  const Outcome listed = List();
  EXPECT_EQ(listed.status, 0);
  // Both damaged lines are reported together in one message with their number, and the status
  // stays 0.
  EXPECT_EQ(Lines(listed.err), 1) << listed.err;
  EXPECT_NE(listed.err.find("2 damaged lines"), std::string::npos) << listed.err;
  ASSERT_EQ(LinesOf(listed.out).size(), 1u) << listed.out;
  EXPECT_TRUE(StartsWith(listed.out, kept.string() + "  ")) << listed.out;

  std::filesystem::remove(RecordFile(State()));
  // A folder in the record's place makes it unreadable as a whole. The reason goes to standard
  // error, while standard output still says that nothing is waiting and the status is still 0.
  std::filesystem::create_directory(RecordFile(State()));
  const Outcome folder = List();
  EXPECT_EQ(folder.status, 0);
  EXPECT_EQ(Lines(folder.err), 1) << folder.err;
  EXPECT_NE(folder.err.find("is a folder"), std::string::npos) << folder.err;
  EXPECT_EQ(folder.out, "no rescued picture is waiting\n");
}

TEST(WindowCommand, HelpTellsOfTheRescuedList) {
  const Outcome help = RunWindowProgram("--help");
  EXPECT_NE(help.out.find("--rescued"), std::string::npos) << help.out;
  // The help names the usual place of the rescue folder, the one used when XDG_STATE_HOME does not
  // point elsewhere.
  EXPECT_NE(help.out.find("~/.local/state/vellamor/rescue/"), std::string::npos) << help.out;
}

}  // namespace
}  // namespace vellamor
