// Screenshots: the frame a window shows, at the adapter's own resolution, written as
// vellamor-NNNN.png under the first free number from 0001 to 9999 (a name is taken by
// an entry of exactly that name), never over an earlier file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace vellamor {

inline constexpr int kMostScreenshots = 9999;

// vellamor-0001.png for 1.
std::string ScreenshotName(int number);

struct ScreenshotResult {
  std::string notice;     // for the title: the name written, or why there is none
  std::string complaint;  // a line for standard error when nothing was written, else ""
};

// Writes the 0xRRGGBB frame (width x height, row by row) under the next free name in
// folder.
ScreenshotResult WriteScreenshot(const std::filesystem::path& folder, int width, int height,
                                 std::span<const std::uint32_t> frame);

}  // namespace vellamor
