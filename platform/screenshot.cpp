/*
 * Saves a frame under the first free numbered name and reports the outcome as text instead of
 * throwing BasicError. The name is chosen first, then the image is encoded and written; both
 * failures fill in the complaint, while success leaves it empty.
 */
#include "platform/screenshot.h"

#include <cstdio>

#include "platform/errors.h"
#include "platform/free_names.h"
#include "platform/png_file.h"

namespace vellamor {

std::string ScreenshotName(int number) {
  char name[32];
  std::snprintf(name, sizeof name, "vellamor-%04d.png", number);
  return name;
}

ScreenshotResult WriteScreenshot(const std::filesystem::path& folder, int width, int height,
                                 std::span<const std::uint32_t> frame) {
  const std::string name =
      FirstFreeName(folder, 1, kMostScreenshots, ScreenshotName, NameMatch::kExact);
  // An empty name means that every number is taken, so nothing is written.
  if (name.empty()) {
    return {"Vellamor - no free screenshot name", "vellamor: no screenshot: " + ScreenshotName(1) +
                                                      " to " + ScreenshotName(kMostScreenshots) +
                                                      " all exist"};
  }
  try {
    WriteRgbPng(folder / name, width, height, frame);
  } catch (const BasicError& error) {
    return {"Vellamor - cannot write " + name, "vellamor: cannot write the screenshot " +
                                                   (folder / name).string() + " (error " +
                                                   std::to_string(error.code) + ")"};
  }
  return {"Vellamor - screenshot " + name, ""};
}

}  // namespace vellamor
