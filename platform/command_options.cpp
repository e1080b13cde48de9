#include "platform/command_options.h"

#include <CLI/CLI.hpp>
#include <memory>
#include <utility>
#include <vector>

namespace vellamor {
namespace {

// Our layout of the help: the usage lines first, as a man page's synopsis, then what
// the program does, the arguments and options as declared, and the footer.
class HelpLayout final : public CLI::Formatter {
 public:
  explicit HelpLayout(std::string usage) : usage_(std::move(usage)) {
    column_width(18);
    label("Positionals", "Arguments");
  }

  std::string make_help(const CLI::App* app, std::string /*name*/,
                        CLI::AppFormatMode mode) const override {
    std::string text = usage_ + "\n";
    if (!app->get_description().empty()) text += app->get_description() + "\n";
    text += make_positionals(app);
    text += make_groups(app, mode);
    if (!app->get_footer().empty()) text += "\n" + app->get_footer() + "\n";
    return text;
  }

  // An option's value as its type name alone ("--mode N"), without CLI11's notes.
  std::string make_option_opts(const CLI::Option* option) const override {
    if (!option->nonpositional() || option->get_type_size() == 0) return "";
    return " " + option->get_type_name();
  }

 private:
  std::string usage_;
};

// The words of a parse error that CLI11 found, as our programs say them.
std::string Wording(const CLI::ParseError& error) {
  const std::string what = error.what();
  // "--mode: 1 required N missing"
  if (const std::size_t colon = what.find(": "); colon != std::string::npos &&
                                                 what.ends_with(" missing") &&
                                                 what.find(" required ") != std::string::npos) {
    return what.substr(0, colon) + " needs a value";
  }
  // "aspect was given a disallowed flag override"
  if (const std::size_t at = what.find(" was given a disallowed flag override");
      at != std::string::npos) {
    return "--" + what.substr(0, at) + " takes no value";
  }
  return what;
}

}  // namespace

CommandOptions::CommandOptions(std::string program, std::string usage, std::string about)
    : usage_(std::move(usage)), app_(std::move(about), std::move(program)) {
  app_.formatter(std::make_shared<HelpLayout>(usage_));
  app_.set_help_flag("-h,--help", "show this help and exit");
  app_.allow_extras();  // reported below, in our words
}

CLI::Option* CommandOptions::AddSwitch(const std::string& names, bool& value,
                                       const std::string& help) {
  return app_.add_flag(names, value, help)->disable_flag_override();
}

void CommandOptions::AddVersion(const std::string& names) {
  app_.set_version_flag(names, std::string("version"), "show the version and exit");
}

CommandOutcome CommandOptions::Parse(std::span<const std::string_view> arguments) {
  CommandOutcome outcome;
  const auto usageError = [&](std::string message) {
    outcome.action = CommandAction::kUsageError;
    outcome.error = std::move(message);
    return outcome;
  };
  std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
  try {
    app_.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    outcome.action = CommandAction::kHelp;
    return outcome;
  } catch (const CLI::CallForAllHelp&) {
    outcome.action = CommandAction::kHelp;
    return outcome;
  } catch (const CLI::CallForVersion&) {
    outcome.action = CommandAction::kVersion;
    return outcome;
  } catch (const CLI::ValidationError& error) {
    // "--mode: takes a number ..." as "--mode takes a number ..."
    std::string message = error.what();
    if (const std::size_t colon = message.find(": "); colon != std::string::npos) {
      message.erase(colon, 1);
    }
    return usageError(message);
  } catch (const CLI::ParseError& error) {
    return usageError(Wording(error));
  } catch (const CommandLineError& error) {
    return usageError(error.message);
  }
  // What no option took; the "--" that ended the options is kept among them.
  std::vector<std::string> extras = app_.remaining();
  std::erase(extras, "--");
  if (!extras.empty()) {
    const std::string& first = extras.front();
    return usageError(
        (first.size() > 1 && first[0] == '-' ? "unknown option " : "unexpected argument ") + first);
  }
  return outcome;
}

std::string CommandOptions::Help() const {
  return app_.help();
}

std::string VersionLine(std::string_view program) {
  return std::string(program) + " " + VELLAMOR_VERSION + "\n";
}

CLI::Validator WholeNumberIn(int low, int high) {
  const std::size_t mostDigits = std::to_string(high).size();
  return CLI::Validator(
      [=](std::string& text) -> std::string {
        bool digits = !text.empty() && text.size() <= mostDigits;
        for (const char c : text) digits = digits && c >= '0' && c <= '9';
        if (digits) {
          const int value = std::stoi(text);
          if (value >= low && value <= high) return "";
        }
        return "takes a number from " + std::to_string(low) + " to " + std::to_string(high) +
               ", not '" + text + "'";
      },
      "", "WholeNumberIn");
}

}  // namespace vellamor
