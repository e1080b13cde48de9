// The command lines of the three programs, parsed by CLI11: each program declares its
// options once, on a CommandOptions, and the help text is printed from those
// declarations. The rules are the same everywhere: "-h" and "--help" ask for the
// help and "--version" for the version wherever they stand, "--" ends the options
// (so that a file may be called "-odd"), "--name=value" is "--name value", and a
// switch takes no value.
#pragma once

#include <CLI/App.hpp>
#include <span>
#include <string>
#include <string_view>

#include "platform/command_outcome.h"

namespace vellamor {

// A usage error found after the parse ("one file at a time"), or by a validator.
struct CommandLineError {
  std::string message;
};

class CommandOptions {
 public:
  // usage: the usage lines that open the help (and follow a usage error), without
  // the final line break; about: the sentence or two that follow them.
  CommandOptions(std::string program, std::string usage, std::string about);

  // Where the options are declared (add_option, add_flag, footer ...).
  CLI::App& App() { return app_; }

  // Declares a switch: no value.
  CLI::Option* AddSwitch(const std::string& names, bool& value, const std::string& help);
  // Declares "--version" (and more names, as "-V,--version").
  void AddVersion(const std::string& names = "--version");

  // Parses the arguments (the program name not among them). An argument that no
  // option takes is "unknown option X" when it starts with "-", else "unexpected
  // argument X".
  CommandOutcome Parse(std::span<const std::string_view> arguments);

  // The help: the usage lines, the about text, every declared option, the footer.
  std::string Help() const;
  const std::string& Usage() const { return usage_; }

 private:
  std::string usage_;
  CLI::App app_;
};

// "PROGRAM VERSION" and a line break: the text of a program's --version.
std::string VersionLine(std::string_view program);

// A validator for a whole number low..high, written with at most as many digits as
// high has: "takes a number from 1 to 6, not '7'".
CLI::Validator WholeNumberIn(int low, int high);

}  // namespace vellamor
