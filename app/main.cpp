// vellamor: the paint program in a window.
#include <signal.h>

#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "app/data_directory.h"
#include "app/program.h"
#include "app/program_stack.h"
#include "app/start_picture.h"
#include "app/start_picture_conversion.h"
#include "app/state_folder.h"
#include "app/waiting_rescues.h"
#include "platform/end_signals.h"
#include "platform/errors.h"
#include "platform/sdl_backend.h"

namespace {

using namespace vellamor;

// The headless run passes zero in this place, so that it looks at every changed frame.
constexpr auto kTitleInterval = std::chrono::milliseconds(250);

// The rescued pictures that wait, newest first, one a line on standard output.
int ListRescued() {
  const WaitingRescues waiting(StateFolder());
  // Goes to standard error, so that standard output holds nothing but the list; the list is still
  // printed and the status stays 0.
  if (!waiting.Problem().empty()) std::fprintf(stderr, "vellamor: %s\n", waiting.Problem().c_str());
  std::fputs(RescueList(waiting.Notes(), TimeNow()).c_str(), stdout);
  return 0;
}

// startFile: the screen file the program starts with, or empty.
int Run(const StartRequest& start, const std::filesystem::path& folder,
        const std::filesystem::path& startFile) {
  // Comes before the window is made, so that a signal arriving while it opens already meets the
  // handlers.
  InstallEndSignalHandlers();
  std::unique_ptr<Backend> window;
  try {
    window = MakeSdlBackend(folder);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "vellamor: %s\n", error.what());
    return 1;
  }
  // The program works on these two, so they are declared before it and destroyed after it.
  AdapterState adapter;
  EditorState state;
  ProgramStack program(*window, adapter, state, ConsoleConfig{folder, DataDirectory()},
                       StateFolder(), startFile, kTitleInterval);
  const std::string& problem = program.waiting.Problem();
  if (!problem.empty()) std::fprintf(stderr, "vellamor: %s\n", problem.c_str());
  const ProgramEnding ending = program.Run(start);
  if (!ending.rescue.message.empty()) {
    std::fprintf(stderr, "vellamor: %s\n", ending.rescue.message.c_str());
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  const CommandLine line = ParseCommandLine(arguments);
  switch (line.action) {
    case CommandLine::Action::kHelp:
      std::fputs(HelpText().c_str(), stdout);
      return 0;
    case CommandLine::Action::kVersion:
      std::fputs(VersionText().c_str(), stdout);
      return 0;
    case CommandLine::Action::kUsageError:
      std::fprintf(stderr, "vellamor: %s\n%s\n", line.error.c_str(), UsageLine().c_str());
      return 2;
    case CommandLine::Action::kRun:
      break;
  }
  // Listing needs neither a window nor the signal handlers, so it leaves before either is set up.
  if (line.listRescued) return ListRescued();

  // Kept outside the try block because a normal return still has to pass the signal check below;
  // the error handlers return 1 without it.
  int status = 0;
  try {
    std::optional<StartPicture> picture;
    if (!line.file.empty()) picture = OpenStartFile(line.file, line.modeDigit, line.dither);
    // Holds a pointer into picture, which therefore has to stay in this block until Run returns.
    const StartRequest start{line.modeDigit, picture ? &*picture : nullptr};
    // With a start file, the picture's own folder becomes the working folder; without one it is
    // the current folder, and the empty path says that there is no file.
    status = Run(start, picture ? picture->folder : std::filesystem::path("."),
                 picture ? std::filesystem::path(line.file) : std::filesystem::path());
  } catch (const BasicError& error) {
    std::fprintf(stderr, "vellamor: unhandled error %d\n", error.code);
    return 1;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "vellamor: %s\n", error.what());
    return 1;
  }
  // Ended by a signal: after the picture is safe, end as the signal would have, so
  // that whoever sent it sees it.
  if (const int signal = ReceivedEndSignal(); signal != 0) {
    ::signal(signal, SIG_DFL);
    ::raise(signal);
  }
  return status;
}
