// The window's settings file as a start finds it: any bytes at its path. Read as text,
// a file is either damaged, with the defaults, or read, and then written back it reads
// the same; read from the disk it gives what its text does, is remembered only when
// undamaged, and a save leaves a file that reads as what was saved. The window's
// first size for what was read stays within the desktop and above the smallest, and
// its layout within the window. Input: the settings file.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/settings.h"
#include "platform/window_geometry.h"
#include "tests/fuzz/fuzz_support.h"

using namespace vellamor;

namespace {

void CheckLayout(PixelSize window, bool stripShown) {
  const WindowLayout layout = LayOutWindow(window, stripShown);
  fuzz::Require(layout.pictureArea.height + layout.strip.height == window.height,
                "the picture and the strip share the window's height");
  fuzz::Require(layout.strip.height == 0 || layout.strip.y == layout.pictureArea.height,
                "the strip is below the picture");
  fuzz::Require(layout.pictureArea.height > 0, "some room for the picture");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const ParsedSettings parsed = ParseSettings(text);
  fuzz::Require(parsed.damage.find('\n') == std::string::npos, "the damage is one line");
  if (!parsed.damage.empty()) {
    fuzz::Require(parsed.settings == WindowSettings{}, "damaged settings are the defaults");
  }
  const ParsedSettings again = ParseSettings(SettingsText(parsed.settings));
  fuzz::Require(again.damage.empty() && again.settings == parsed.settings,
                "settings written back read the same");

  const std::filesystem::path path = fuzz::EmptyWorkFolder() / "vellamor" / "settings";
  std::filesystem::create_directories(path.parent_path());
  fuzz::WriteFile(path, std::span(data, size));
  SettingsFile file(path);
  if (size <= 64 * 1024) {
    fuzz::Require(file.Remembered() == parsed.damage.empty(),
                  "a file is remembered when it is not damaged");
    fuzz::Require(file.Settings() == parsed.settings, "the file reads as its text");
  } else {
    fuzz::Require(!file.Remembered(), "a file over 64 KiB is not read");
  }

  for (const PixelSize usable : {PixelSize{1920, 1080}, PixelSize{}}) {
    const PixelSize first =
        FirstWindowSize(file.Settings().windowSize, file.Settings().stripShown, usable);
    fuzz::Require(
        first.width >= kMinimumWindowSize.width && first.height >= kMinimumWindowSize.height,
        "the first window is not below the smallest");
    fuzz::Require(
        usable.width == 0 || (first.width <= usable.width && first.height <= usable.height),
        "the first window fits the desktop");
    CheckLayout(first, file.Settings().stripShown);
  }

  WindowSettings changed = file.Settings();
  changed.stripShown = !changed.stripShown;
  file.Save(changed);
  if (file.Remembered()) {
    fuzz::Require(SettingsFile(path).Settings() == changed, "a save reads back as saved");
  }
  return 0;
}
