// What the window remembers from one run to the next, in a small text file:
//
//   # Vellamor's window settings.
//   strip=on
//   window=1092x859
//
// at $XDG_CONFIG_HOME/vellamor/settings, or ~/.config/vellamor/settings when that
// variable is not set to an absolute path. "strip" is on or off; "window" is the
// window's size when the user last resized it, width x height in the desktop's
// coordinates. Lines starting with "#" and blank lines are notes; a name it does not
// know is ignored; the last of two lines of one name counts.
//
// Settings never fail the start. A file that is damaged, too large, unreadable or not
// a regular file is ignored with one line on standard error, and left as it is for the
// run; the defaults apply. Saving replaces the file whole (ReplaceFile, so a failed
// write leaves the old one), making its folder when missing; a folder that cannot be
// made or written costs one line on standard error, once a run.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/window_geometry.h"

namespace vellamor {

struct WindowSettings {
  bool stripShown = true;
  std::optional<PixelSize> windowSize;  // the size the user gave the window, if any
  bool operator==(const WindowSettings&) const = default;
};

// The settings of a file's text; damage says what is wrong ("line 3 is not
// name=value") and is empty when nothing is, and then settings are the defaults.
struct ParsedSettings {
  WindowSettings settings;
  std::string damage;
};
ParsedSettings ParseSettings(std::string_view text);

// The file's text for settings, which ParseSettings reads back as they are.
std::string SettingsText(const WindowSettings& settings);

// Where the settings live for these values of XDG_CONFIG_HOME and HOME (either may be
// null); empty when neither names an absolute folder.
std::filesystem::path SettingsPath(const char* xdgConfigHome, const char* home);

// The settings file of a run.
class SettingsFile {
 public:
  // No file: nothing is read or saved.
  SettingsFile() = default;
  // Reads the file at path (none when path is empty); a missing file, or one whose
  // folder is missing or is a file, is no complaint.
  explicit SettingsFile(std::filesystem::path path);
  // The file of this user's environment.
  static SettingsFile OfEnvironment();

  // What was read, or the defaults.
  const WindowSettings& Settings() const { return saved_; }
  // Whether the settings were read from the file: not the program's first run.
  bool Remembered() const { return remembered_; }
  // Writes settings unless the file holds them already, or was there but could not be
  // read.
  void Save(const WindowSettings& settings);

 private:
  std::filesystem::path path_;
  WindowSettings saved_;
  bool remembered_ = false;
  bool onFile_ = false;     // the file holds saved_
  bool leftAlone_ = false;  // there but not read: never written over
  bool complained_ = false;
};

}  // namespace vellamor
