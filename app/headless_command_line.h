// The command line of the headless runner:
//
//   vellamor-headless [--dir DIR] [--data DIR] [--keys FILE|-] [--png FILE]
//                     [--attrs FILE] [--dump FILE]
//   vellamor-headless --help | --version
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/command_outcome.h"

namespace vellamor {

struct HeadlessCommandLine {
  using Action = CommandAction;
  Action action = Action::kRun;
  std::string error;  // for kUsageError: what was wrong
  std::string dir = ".";
  std::optional<std::string> data;  // else the build's or the installed resources
  std::optional<std::string> keys;  // "-" for standard input
  std::optional<std::string> png;
  std::optional<std::string> attrs;
  std::optional<std::string> dump;
};

HeadlessCommandLine ParseHeadlessCommandLine(std::span<const std::string_view> arguments);

std::string HeadlessUsageLine();
// The text of --help and of --version, each ending with a line break.
std::string HeadlessHelpText();
std::string HeadlessVersionText();

}  // namespace vellamor
