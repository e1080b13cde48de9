// Screenshots under the next free vellamor-NNNN.png name, and what the window says.
#include "platform/screenshot.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/png_file.h"
#include "tests/editor_fixture.h"

namespace vellamor {
namespace {

using support::ReadBytes;
using support::TempFolder;
using support::WriteBytes;

// A 3 x 2 frame of distinct colours.
const std::vector<std::uint32_t> kFrame = {0xff0000, 0x00ff00, 0x0000ff,
                                           0x123456, 0xffffff, 0x000000};

// The number is padded with zeros to four digits. As kMostScreenshots is 9999, the padding is
// enough for each name in the range.
TEST(ScreenshotName, HasFourDigits) {
  EXPECT_EQ(ScreenshotName(1), "vellamor-0001.png");
  EXPECT_EQ(ScreenshotName(42), "vellamor-0042.png");
  EXPECT_EQ(ScreenshotName(kMostScreenshots), "vellamor-9999.png");
}

TEST(WriteScreenshot, WritesTheFrameAsAPngUnderTheFirstName) {
  TempFolder dir;
  // The width and height have to match the six entries of kFrame. The file is compared with
  // EncodeRgbPng's own output, so this test covers the name and the bytes stored, not whether the
  // encoding is right.
  const ScreenshotResult result = WriteScreenshot(dir.Path(), 3, 2, kFrame);
  EXPECT_EQ(result.notice, "Vellamor - screenshot vellamor-0001.png");
  EXPECT_EQ(result.complaint, "");
  EXPECT_EQ(ReadBytes(dir / "vellamor-0001.png"), EncodeRgbPng(3, 2, kFrame));
}

TEST(WriteScreenshot, NeverWritesOverAnEarlierFile) {
  TempFolder dir;
  // The one-byte files leave a gap at 2. The first call fills it, and the second has to step over
  // 3 and take 4, so the search looks for a free number and does not just count on from the
  // highest.
  WriteBytes(dir / "vellamor-0001.png", {1});
  WriteBytes(dir / "vellamor-0003.png", {3});
  EXPECT_EQ(WriteScreenshot(dir.Path(), 3, 2, kFrame).notice,
            "Vellamor - screenshot vellamor-0002.png");
  EXPECT_EQ(WriteScreenshot(dir.Path(), 3, 2, kFrame).notice,
            "Vellamor - screenshot vellamor-0004.png");
  EXPECT_EQ(ReadBytes(dir / "vellamor-0001.png"), (std::vector<std::uint8_t>{1}));
  EXPECT_EQ(ReadBytes(dir / "vellamor-0003.png"), (std::vector<std::uint8_t>{3}));
}

TEST(WriteScreenshot, ANameInAnotherCaseDoesNotTakeIt) {
  TempFolder dir;
  // This relies on a file system that tells case apart: there the lower-case name is still free,
  // and both files can stand side by side.
  WriteBytes(dir / "VELLAMOR-0001.PNG", {1});
  EXPECT_EQ(WriteScreenshot(dir.Path(), 3, 2, kFrame).notice,
            "Vellamor - screenshot vellamor-0001.png");
  EXPECT_EQ(ReadBytes(dir / "VELLAMOR-0001.PNG"), (std::vector<std::uint8_t>{1}));
}

TEST(WriteScreenshot, AFolderThatCannotBeWrittenIsNamedOnStandardError) {
  TempFolder dir;
  // This folder is never created, so the file cannot be opened in it. The notice carries the bare
  // file name, while the complaint gives the full path.
  const std::filesystem::path missing = dir / "missing";
  const ScreenshotResult result = WriteScreenshot(missing, 3, 2, kFrame);
  EXPECT_EQ(result.notice, "Vellamor - cannot write vellamor-0001.png");
  EXPECT_EQ(result.complaint, "vellamor: cannot write the screenshot " +
                                  (missing / "vellamor-0001.png").string() + " (error 76)");
}

TEST(WriteScreenshot, WhenEveryNameIsTakenItSaysSoAndWritesNothing) {
  TempFolder dir;
  for (int number = 1; number <= kMostScreenshots; ++number) {
    // The temporary stream is closed at the end of the statement, so each file is on disk before
    // the next one is made.
    std::ofstream(dir / ScreenshotName(number)).put('x');
  }
  const ScreenshotResult result = WriteScreenshot(dir.Path(), 3, 2, kFrame);
  EXPECT_EQ(result.notice, "Vellamor - no free screenshot name");
  EXPECT_EQ(result.complaint,
            "vellamor: no screenshot: vellamor-0001.png to vellamor-9999.png all exist");
  EXPECT_EQ(ReadBytes(dir / "vellamor-0001.png"), (std::vector<std::uint8_t>{'x'}));
  // The empty braces are the end iterator. The count proves that no extra file appeared, under a
  // number past 9999 or under any other name.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), kMostScreenshots);
}

}  // namespace
}  // namespace vellamor
