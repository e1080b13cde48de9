/*
 * Turns the window's settings into text and back, and keeps one run's copy in step with the file
 * on disk. SettingsFile reads once, in its constructor, through ParseSettings; Save writes through
 * SettingsText. Flags carry the outcome forward: leftAlone_ blocks saving for the whole run, and
 * onFile_ lets Save skip a write that would change nothing.
 */
#include "platform/settings.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/errors.h"
#include "platform/file_access.h"
#include "platform/file_error_text.h"

namespace vellamor {
namespace {

namespace fs = std::filesystem;

constexpr std::uintmax_t kLargestSettingsBytes = 64 * 1024;

std::string_view Trimmed(std::string_view text) {
  // '\r' counts as blank because lines are split at '\n' alone: a file with CRLF line ends would
  // otherwise give "on\r", which is no valid value.
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// A whole positive number of at most nine digits.
std::optional<int> PositiveNumber(std::string_view text) {
  // Nine digits reach at most 999999999, which fits a 32-bit int.
  if (text.empty() || text.size() > 9) return std::nullopt;
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character that is no digit, so "859px" fails the end test; it
  // does accept a minus sign, so "-5" is caught by the last test.
  if (error != std::errc() || end != text.data() + text.size() || value <= 0) return std::nullopt;
  return value;
}

// "1092x859" splits at the first x into 1092 and 859. Blanks around the x or a second x leave
// characters PositiveNumber refuses.
std::optional<PixelSize> SizeOf(std::string_view text) {
  const std::size_t by = text.find('x');
  if (by == std::string_view::npos) return std::nullopt;
  const std::optional<int> width = PositiveNumber(text.substr(0, by));
  const std::optional<int> height = PositiveNumber(text.substr(by + 1));
  if (!width || !height) return std::nullopt;
  return PixelSize{*width, *height};
}

void Complain(const fs::path& path, const std::string& why) {
  std::fprintf(stderr, "vellamor: settings file %s ignored and left as it is: %s\n", path.c_str(),
               why.c_str());
}

}  // namespace

ParsedSettings ParseSettings(std::string_view text) {
  ParsedSettings parsed;
  int number = 0;
  while (!text.empty() || number == 0) {
    ++number;
    const std::size_t end = text.find('\n');
    const std::string_view line = Trimmed(text.substr(0, end));
    // Each pass cuts off one line with its '\n', or empties text when none is left, so the loop
    // ends; a final '\n' starts no further line.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (line.empty() || line.front() == '#') continue;
    const std::string where = "line " + std::to_string(number);
    const std::size_t equals = line.find('=');
    // Damage returns a fresh result, not parsed, so values from good lines above are dropped and
    // the defaults stand.
    if (equals == std::string_view::npos) return {{}, where + " is not name=value"};
    const std::string_view name = Trimmed(line.substr(0, equals));
    const std::string_view value = Trimmed(line.substr(equals + 1));
    if (name == "strip") {
      if (value != "on" && value != "off") return {{}, where + ": strip is on or off"};
      parsed.settings.stripShown = value == "on";
    } else if (name == "window") {
      const std::optional<PixelSize> size = SizeOf(value);
      if (!size) return {{}, where + ": window is WIDTHxHEIGHT"};
      parsed.settings.windowSize = size;
    }
  }
  return parsed;
}

std::string SettingsText(const WindowSettings& settings) {
  std::string text = "# Vellamor's window settings.\n";
  text += settings.stripShown ? "strip=on\n" : "strip=off\n";
  // With no size chosen the line is left out, and reading the text back leaves windowSize unset
  // again.
  if (settings.windowSize) {
    text += "window=" + std::to_string(settings.windowSize->width) + "x" +
            std::to_string(settings.windowSize->height) + "\n";
  }
  return text;
}

fs::path SettingsPath(const char* xdgConfigHome, const char* home) {
  fs::path folder;
  // A relative or empty XDG_CONFIG_HOME is passed over like an unset one, and HOME is tried.
  if (xdgConfigHome != nullptr && fs::path(xdgConfigHome).is_absolute()) {
    folder = xdgConfigHome;
  } else if (home != nullptr && fs::path(home).is_absolute()) {
    folder = fs::path(home) / ".config";
  } else {
    return {};
  }
  return folder / "vellamor" / "settings";
}

SettingsFile::SettingsFile(fs::path path) : path_(std::move(path)) {
  if (path_.empty()) return;
  std::error_code error;
  const std::uintmax_t size = fs::file_size(path_, error);
  // The size is tested before reading, so a huge file is never loaded. After an error size holds
  // the largest value, so error has to be tested first.
  if (!error && size > kLargestSettingsBytes) {
    Complain(path_, "larger than 64 KiB");
    leftAlone_ = true;
    return;
  }
  std::vector<std::uint8_t> bytes;
  try {
    if (!ReadWholeFile(path_, bytes)) return;
  } catch (const BasicError& failure) {
    // leftAlone_ stays false here, so a later Save may still create the folder and the file.
    if (!EntryExists(path_)) return;  // no folder to hold it: not there, as for the save
    Complain(path_, FileErrorReason(failure.code, path_));
    leftAlone_ = true;
    return;
  }
  ParsedSettings parsed =
      ParseSettings(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  if (!parsed.damage.empty()) {
    Complain(path_, parsed.damage);
    leftAlone_ = true;
    return;
  }
  saved_ = parsed.settings;
  remembered_ = true;
  onFile_ = true;
}

SettingsFile SettingsFile::OfEnvironment() {
  return SettingsFile(SettingsPath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME")));
}

void SettingsFile::Save(const WindowSettings& settings) {
  // Without a file onFile_ is false, so even settings equal to the defaults are written once.
  if (path_.empty() || leftAlone_ || (onFile_ && settings == saved_)) return;
  const std::string text = SettingsText(settings);
  std::error_code error;
  fs::create_directories(path_.parent_path(), error);
  try {
    // A folder that cannot be made joins the path of a failed write, so both share one complaint.
    if (error) throw BasicError(ErrorForErrno(error.value()));
    ReplaceFile(path_, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  } catch (const BasicError& failure) {
    if (!complained_) {
      std::fprintf(stderr, "vellamor: cannot save the settings in %s: %s\n", path_.c_str(),
                   FileErrorReason(failure.code, path_).c_str());
    }
    complained_ = true;
    return;
  }
  // Reached only after a successful write: after a failure the old state stands and the next Save
  // tries again. remembered_ is not touched, as it tells how the run began.
  saved_ = settings;
  onFile_ = true;
}

}  // namespace vellamor
