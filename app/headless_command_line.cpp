/*
 * Parses the headless runner's arguments into a HeadlessCommandLine and supplies its usage, help
 * and version texts. HeadlessOptions binds each option to a field of its line member; the parse
 * fills them, and ParseHeadlessCommandLine copies them out with the outcome. Files and folders are
 * taken as plain text here, without being opened.
 */
#include "app/headless_command_line.h"

#include "platform/command_options.h"

namespace vellamor {
namespace {

constexpr const char* kUsage =
    "usage: vellamor-headless [--dir DIR] [--data DIR] [--keys FILE|-] [--png FILE] "
    "[--attrs FILE] [--dump FILE]";
constexpr const char* kAbout =
    "Runs Vellamor without a window, typing the keys of a key script, and writes\n"
    "what the screen and the editor hold at the end.";
constexpr const char* kFooter =
    "A key script is one key a character (line breaks are ignored) and named keys\n"
    "in braces: {Enter}, {Esc}, {Up}, {F1} .. {F12}, {Shift+Enter}, {Ext:N}, {Chr:N},\n"
    "{Name*K} for K times, {Close} to close the window. See vellamor-headless(1).";

// The runner's options, declared once for the parse and the help.
struct HeadlessOptions {
  HeadlessOptions();
  CommandOptions options{"vellamor-headless", kUsage, kAbout};
  // Bound to the options by reference, so the object has to stay in place from its construction to
  // the end of the parse.
  HeadlessCommandLine line;
};

HeadlessOptions::HeadlessOptions() {
  CLI::App& app = options.App();
  app.add_option("--dir", line.dir, "the program's working folder (default: this one)")
      ->type_name("DIR");
  // This and the options below fill std::optional fields, which stay empty when the option is
  // absent; --dir instead keeps its default ".".
  app.add_option("--data", line.data, "the folder of the shipped resources")->type_name("DIR");
  app.add_option("--keys", line.keys, "the key script, - for standard input")->type_name("FILE");
  app.add_option("--png", line.png, "write the screen as shown, as a PNG image")->type_name("FILE");
  app.add_option("--attrs", line.attrs, "write the screen's attributes, a byte a pixel")
      ->type_name("FILE");
  app.add_option("--dump", line.dump, "write the screen and the editor state as JSON")
      ->type_name("FILE");
  options.AddVersion();
  app.footer(kFooter);
}

}  // namespace

HeadlessCommandLine ParseHeadlessCommandLine(std::span<const std::string_view> arguments) {
  HeadlessOptions declared;
  const CommandOutcome outcome = declared.options.Parse(arguments);
  HeadlessCommandLine line = declared.line;
  // No option is bound to action or error, so both are set after the copy, which would otherwise
  // overwrite them with their defaults.
  line.action = outcome.action;
  line.error = outcome.error;
  return line;
}

std::string HeadlessUsageLine() {
  return kUsage;
}

std::string HeadlessHelpText() {
  return HeadlessOptions().options.Help();
}

std::string HeadlessVersionText() {
  return VersionLine("vellamor-headless");
}

}  // namespace vellamor
