// The command line of the window program:
//
//   vellamor              the mode menu, as always
//   vellamor --mode N     start in mode N (1 to 6, as the mode menu numbers them)
//   vellamor FILE.scn     start in the file's mode with the file loaded; its folder
//                         becomes the working folder
//   vellamor --mode N [--dither] PICTURE
//                         start in mode N with a picture of another kind (JPEG, GIF,
//                         ...) converted as vellamor-convert does, untitled
//   vellamor --rescued    list the rescued pictures that wait from earlier runs
//   vellamor --help | --version
//
// "--" ends the options, so a file whose name starts with "-" can be given.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/command_outcome.h"

namespace vellamor {

struct CommandLine {
  using Action = CommandAction;
  Action action = Action::kRun;
  int modeDigit = 0;         // 1..6, or 0 for the mode menu
  std::string file;          // a screen file (or with modeDigit, a picture) to start with
  bool dither = false;       // --dither: the picture converted with error diffusion
  bool listRescued = false;  // --rescued: list the waiting rescues instead of a run
  std::string error;         // for kUsageError: what was wrong
};

CommandLine ParseCommandLine(std::span<const std::string_view> arguments);

// "usage: vellamor [--mode N | FILE.scn | --rescued] ..." and the like, one line.
std::string UsageLine();
// The text of --help and of --version, each ending with a line break.
std::string HelpText();
std::string VersionText();

}  // namespace vellamor
