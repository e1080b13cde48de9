// What a command line asks for: a run, the help, the version, or nothing because of
// a usage error.
#pragma once

#include <string>

namespace vellamor {

enum class CommandAction { kRun, kHelp, kVersion, kUsageError };

struct CommandOutcome {
  CommandAction action = CommandAction::kRun;
  std::string error;  // for kUsageError: what was wrong, one line without the program name
};

}  // namespace vellamor
