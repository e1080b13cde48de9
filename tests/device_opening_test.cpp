// Why no window opened, which video drivers are no window, and the device libraries'
// complaints kept off standard error.
#include "platform/device_opening.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "tests/editor_fixture.h"

namespace vellamor {
namespace {

// One call and its answer: the three pointers are the arguments in order, and a null pointer
// stands for no error or an unset variable.
struct ReasonCase {
  // Only a label for failure messages; the test doesn't use it.
  const char* what;
  const char* driverError;
  const char* display;
  const char* wayland;
  std::string reason;
};

// Prints the label alone, so the null pointers are never streamed.
void PrintTo(const ReasonCase& c, std::ostream* out) {
  *out << c.what;
}

class NoWindowReasonTest : public ::testing::TestWithParam<ReasonCase> {};

TEST_P(NoWindowReasonTest, SaysWhyInAFewWords) {
  const ReasonCase& c = GetParam();
  EXPECT_EQ(NoWindowReason(c.driverError, c.display, c.wayland), c.reason);
}

const std::string kNoDisplay =
    "no display to open it on (neither DISPLAY nor WAYLAND_DISPLAY is set)";

// The rows fix the order of precedence. Without any display the driver's error is passed over;
// with one, a non-empty error wins, then the X display, then the Wayland one. Empty strings count
// like null.
INSTANTIATE_TEST_SUITE_P(
    Reasons, NoWindowReasonTest,
    ::testing::Values(ReasonCase{"neither set", "x11 not available", nullptr, nullptr, kNoDisplay},
                      ReasonCase{"both empty", nullptr, "", "", kNoDisplay},
                      ReasonCase{"the driver's error", "Couldn't open X11 display", ":7", nullptr,
                                 "Couldn't open X11 display"},
                      ReasonCase{"no error: the X display", nullptr, ":7", nullptr,
                                 "cannot reach the display :7"},
                      ReasonCase{"empty error: the X display first", "", ":7", "wayland-1",
                                 "cannot reach the display :7"},
                      ReasonCase{"no error: the Wayland display", nullptr, "", "wayland-1",
                                 "cannot reach the display wayland-1"}));

TEST(UnaskedDriverDrawingNowhere, RefusesTheDriversThatDrawNowhereUnlessAskedFor) {
  EXPECT_TRUE(UnaskedDriverDrawingNowhere("offscreen", nullptr));
  EXPECT_TRUE(UnaskedDriverDrawingNowhere("dummy", nullptr));
  // Being one entry in a list isn't asking for the driver; only its name alone is.
  EXPECT_TRUE(UnaskedDriverDrawingNowhere("dummy", "x11,dummy"));
  EXPECT_FALSE(UnaskedDriverDrawingNowhere("dummy", "dummy"));
  EXPECT_FALSE(UnaskedDriverDrawingNowhere("offscreen", "offscreen"));
  EXPECT_FALSE(UnaskedDriverDrawingNowhere("x11", nullptr));
  EXPECT_FALSE(UnaskedDriverDrawingNowhere("wayland", "dummy"));
  // No driver at all counts as not drawing nowhere, and null must be accepted.
  EXPECT_FALSE(UnaskedDriverDrawingNowhere(nullptr, nullptr));
}

// Standard error sent to a file for the test's life.
class StandardErrorToFile {
 public:
  // Text still buffered is flushed to the old target first. Closing the FILE afterwards is
  // harmless, because descriptor 2 is by then its own reference to the open file.
  explicit StandardErrorToFile(const std::filesystem::path& path) {
    std::fflush(stderr);
    saved_ = ::dup(STDERR_FILENO);
    std::FILE* file = std::fopen(path.c_str(), "w");
    ::dup2(::fileno(file), STDERR_FILENO);
    std::fclose(file);
  }
  ~StandardErrorToFile() {
    // Flushed before the descriptor is put back, so buffered text still reaches the file.
    std::fflush(stderr);
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
  }
  // A copy would restore and close the same saved descriptor twice.
  StandardErrorToFile(const StandardErrorToFile&) = delete;
  StandardErrorToFile& operator=(const StandardErrorToFile&) = delete;

 private:
  // Owned duplicate of the original standard error.
  int saved_ = -1;
};

TEST(WithoutStandardError, KeepsWhatRunsInsideOffStandardErrorOnly) {
  support::TempFolder dir;
  bool ran = false;
  {
    // The inner block ends the capture before the file is read and before any failure is printed.
    StandardErrorToFile capture(dir / "stderr.txt");
    std::fputs("before\n", stderr);
    WithoutStandardError([&] {
      ran = true;
      std::fputs("buffered complaint\n", stderr);
      // Bypasses stdio, so only a redirected descriptor can hold it back; 14 is the text's length
      // with its newline.
      static_cast<void>(::write(STDERR_FILENO, "raw complaint\n", 14));
    });
    std::fputs("after\n", stderr);
  }
  EXPECT_TRUE(ran);
  const std::vector<std::uint8_t> bytes = support::ReadBytes(dir / "stderr.txt");
  // The line written afterwards shows that standard error was restored.
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "before\nafter\n");
}

}  // namespace
}  // namespace vellamor
