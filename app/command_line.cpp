/*
 * Turns the window program's arguments into a CommandLine and supplies its usage, help and version
 * texts. WindowOptions registers the options and receives their raw values; ParseCommandLine
 * parses through it and then checks what a single option cannot know, namely which options and
 * files go together. A bad combination comes back as a result with the action kUsageError and a
 * message, not as an exception.
 */
#include "app/command_line.h"

#include <filesystem>
#include <vector>

#include "core/editor_state.h"
#include "platform/ascii.h"
#include "platform/command_options.h"

namespace vellamor {
namespace {

constexpr const char* kUsage =
    "usage: vellamor [--mode N [--dither] [PICTURE] | FILE.scn | --rescued] [--help] [--version]";
constexpr const char* kAbout = "A keyboard paint program for the CGA, EGA and VGA screen modes.";

struct Given {
  std::string mode;
  std::vector<std::string> files;
  bool rescued = false;
  bool dither = false;
};

std::string Footer() {
  std::string text = "Modes:\n";
  for (const ModeTableRow& row : ModeTable()) {
    text += "  " + std::to_string(row.digit) + "  " + row.title + "\n";
  }
  text +=
      "\n"
      "Without arguments the mode menu asks for the mode. In the program, Esc opens\n"
      "the menu (H shows the manual), Alt+Enter switches full screen on and off, and\n"
      "Ctrl+F5 writes a screenshot, vellamor-NNNN.png, into the working folder.\n"
      "Closing the window keeps an unsaved picture in RESCUE.scn in the working\n"
      "folder, or, when that cannot take it, in $XDG_STATE_HOME/vellamor/rescue/\n"
      "(~/.local/state/vellamor/rescue/ by default); the next start says that it\n"
      "waits, and --rescued lists the rescued pictures that wait.";
  return text;
}

// The window program's options, declared once for the parse and the help.
struct WindowOptions {
  WindowOptions();
  CommandOptions options{"vellamor", kUsage, kAbout};
  // The constructor binds the options to these fields by reference, so the object has to stay
  // where it was built while it parses.
  Given given;
};

WindowOptions::WindowOptions() {
  CLI::App& app = options.App();
  app.add_option("FILE", given.files,
                 "start in the mode of the screen file, with its picture loaded; or,\n"
                 "with --mode N, a picture of another kind (.png, .jpg, .gif, .bmp,\n"
                 ".pcx, .lbm, .tga, .webp, .tif) converted into mode N, untitled;\n"
                 "the file's folder becomes the working folder");
  // The upper limit follows the size of the mode table. The value is kept as text, so that an
  // empty string can mean that --mode was not given.
  app.add_option("--mode", given.mode, "start in screen mode N, without the mode menu")
      ->type_name("N")
      ->check(WholeNumberIn(1, static_cast<int>(ModeTable().size())));
  options.AddSwitch("--dither", given.dither,
                    "with --mode N and a picture: convert it with error diffusion\n"
                    "instead of the nearest colour");
  options.AddSwitch("--rescued", given.rescued,
                    "list the rescued pictures that wait from earlier runs, newest first,\n"
                    "with their full paths, and end");
  options.AddVersion("-V,--version");
  app.footer(Footer());
}

CommandLine UsageError(std::string error) {
  CommandLine line;
  line.action = CommandLine::Action::kUsageError;
  line.error = std::move(error);
  return line;
}

}  // namespace

CommandLine ParseCommandLine(std::span<const std::string_view> arguments) {
  WindowOptions declared;
  const CommandOutcome outcome = declared.options.Parse(arguments);
  const Given& given = declared.given;
  CommandLine line;
  line.action = outcome.action;
  line.error = outcome.error;
  // Help, version and parse errors leave here, so the checks below only ever judge a run.
  if (line.action != CommandAction::kRun) return line;
  if (given.files.size() > 1) return UsageError("one file at a time");
  if (!given.files.empty()) {
    // An empty line.file means "no file" to the checks below, so an empty name has to be refused
    // here or it would pass for an absent one.
    if (given.files.front().empty()) return UsageError("an empty file name");
    line.file = given.files.front();
  }
  // Relies on the check declared with --mode, since stoi throws on text that does not begin with a
  // number.
  if (!given.mode.empty()) line.modeDigit = std::stoi(given.mode);
  const bool screenFile =
      UpperAscii(std::filesystem::path(line.file).extension().string()) == ".SCN";
  if (line.modeDigit != 0 && screenFile) {
    return UsageError("--mode and a screen file do not go together: it starts in its own mode");
  }
  // "--dither pic.png" fails on the mode and "--mode 3 --dither" on the file; "--mode 3 --dither
  // pic.png" passes.
  if (given.dither && (line.modeDigit == 0 || line.file.empty())) {
    return UsageError("--dither is for a picture opened with --mode N");
  }
  line.dither = given.dither;
  // --rescued with --dither is refused as well: either the test above has caught it, or a mode and
  // a file are present and this one does.
  if (given.rescued && (line.modeDigit != 0 || !line.file.empty())) {
    return UsageError("--rescued only lists the rescued pictures: it takes no mode and no file");
  }
  line.listRescued = given.rescued;
  return line;
}

std::string UsageLine() {
  return kUsage;
}

std::string HelpText() {
  // The text comes from freshly declared options, so no parse has to come first.
  return WindowOptions().options.Help();
}

std::string VersionText() {
  return VersionLine("vellamor");
}

}  // namespace vellamor
