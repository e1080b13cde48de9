#include "app/command_line.h"

#include "core/editor_state.h"

#ifndef VELLAMOR_VERSION
#define VELLAMOR_VERSION "unknown"
#endif

namespace vellamor {
namespace {

CommandLine UsageError(std::string error) {
  CommandLine line;
  line.action = CommandLine::Action::kUsageError;
  line.error = std::move(error);
  return line;
}

// The digit of "1".."6", or 0.
int ModeDigit(std::string_view text) {
  if (text.size() != 1 || text[0] < '1' || text[0] > '6') return 0;
  return text[0] - '0';
}

}  // namespace

CommandLine ParseCommandLine(std::span<const std::string_view> arguments) {
  CommandLine line;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (!optionsEnded && argument == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && (argument == "--help" || argument == "-h")) {
      line.action = CommandLine::Action::kHelp;
      return line;
    } else if (!optionsEnded && (argument == "--version" || argument == "-V")) {
      line.action = CommandLine::Action::kVersion;
      return line;
    } else if (!optionsEnded && (argument == "--mode" || argument.starts_with("--mode="))) {
      std::string_view value;
      if (argument == "--mode") {
        if (i + 1 >= arguments.size()) return UsageError("--mode needs a mode number, 1 to 6");
        value = arguments[++i];
      } else {
        value = argument.substr(7);
      }
      line.modeDigit = ModeDigit(value);
      if (line.modeDigit == 0) {
        return UsageError("no mode " + std::string(value) + ": the modes are 1 to 6");
      }
    } else if (!optionsEnded && argument.size() > 1 && argument[0] == '-') {
      return UsageError("unknown option " + std::string(argument));
    } else if (line.file.empty()) {
      if (argument.empty()) return UsageError("an empty file name");
      line.file = argument;
    } else {
      return UsageError("one file at a time");
    }
  }
  if (line.modeDigit != 0 && !line.file.empty()) {
    return UsageError("--mode and a file do not go together: a file starts in its own mode");
  }
  return line;
}

std::string UsageLine() {
  return "usage: vellamor [--mode N | FILE.scn] [--help] [--version]";
}

std::string HelpText() {
  std::string text = UsageLine() + "\n";
  text +=
      "A keyboard paint program for the CGA, EGA and VGA screen modes.\n"
      "\n"
      "  --mode N    start in screen mode N, without the mode menu\n"
      "  FILE.scn    start in the mode of the screen file, with its picture loaded;\n"
      "              the file's folder becomes the working folder\n"
      "  --help      show this help and leave\n"
      "  --version   show the version and leave\n"
      "\n"
      "Modes:\n";
  for (const ModeTableRow& row : ModeTable()) {
    text += "  " + std::to_string(row.digit) + "  " + row.title + "\n";
  }
  text +=
      "\n"
      "Without arguments the mode menu asks for the mode. In the program, Esc opens\n"
      "the menu (H shows the manual), Alt+Enter switches full screen on and off, and\n"
      "Ctrl+F5 writes a screenshot, vellamor-NNNN.png, into the working folder.\n"
      "Closing the window keeps an unsaved picture in RESCUE.scn.\n";
  return text;
}

std::string VersionText() {
  return std::string("vellamor ") + VELLAMOR_VERSION + "\n";
}

}  // namespace vellamor
