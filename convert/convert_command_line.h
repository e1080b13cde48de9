// The command line of vellamor-convert:
//
//   vellamor-convert [OPTION]... INPUT OUTPUT
//   vellamor-convert --to FORMAT [OPTION]... INPUT...
//   vellamor-convert --help | --version
//
// Only the options' own rules are checked here (a number in range, a known format);
// whether they suit the files is the command's to say.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "convert/conversions.h"
#include "platform/command_outcome.h"

namespace vellamor {

struct ConvertCommandLine {
  using Action = CommandAction;
  Action action = Action::kRun;
  std::string error;             // for kUsageError: what was wrong
  std::optional<int> modeDigit;  // --mode, 1..6
  PngOptions png;                // --scale, --aspect
  bool scaleGiven = false;
  Dithering dithering = Dithering::kNone;  // --dither
  Fitting fitting = Fitting::kExactSize;   // --fit
  std::optional<std::string> toFormat;     // --to, one of ExtensionOfFormat's formats
  bool pbm = false;                        // --pbm: an IFF picture written chunky
  std::vector<std::string> files;
};

ConvertCommandLine ParseConvertCommandLine(std::span<const std::string_view> arguments);

// The extension that --to FORMAT gives an output ("png" or ".PNG" -> ".png"; the
// editor's own files keep its spelling, ".scn" and ".PAL"), or none for an unknown one.
std::optional<std::string> ExtensionOfFormat(std::string_view format);

// The text of --help and of --version, each ending with a line break.
std::string ConvertHelpText();
std::string ConvertVersionText();

}  // namespace vellamor
