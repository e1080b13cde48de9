// The window's first size, the 4:3 letterbox, the sharp texture's whole factors, and
// the status strip below the picture area.
#include "platform/window_geometry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <ostream>

namespace vellamor {

// For the messages of failed comparisons.
void PrintTo(const PixelSize& size, std::ostream* out) {
  *out << size.width << " x " << size.height;
}
// Stays outside the unnamed namespace below: GoogleTest finds PrintTo through the namespace of the
// argument's type, here vellamor itself, and that lookup does not reach into an unnamed namespace
// inside it.
void PrintTo(const PixelRect& rect, std::ostream* out) {
  *out << rect.width << " x " << rect.height << " at " << rect.x << ", " << rect.y;
}

namespace {

// A zero or negative side in usable stands for a desktop of unknown size.
struct InitialCase {
  const char* what;
  PixelSize usable;
  PixelSize window;
};

void PrintTo(const InitialCase& c, std::ostream* out) {
  *out << c.what;
}

class InitialWindowSizeTest : public ::testing::TestWithParam<InitialCase> {};

TEST_P(InitialWindowSizeTest, FitsTheDesktop) {
  EXPECT_EQ(InitialWindowSize(GetParam().usable), GetParam().window);
}

// The window gets up to 8/10 of the usable height and 9/10 of the width, whichever allows less at
// 4:3, with the rows cut to a multiple of 3 so that the width comes out whole: 1053 rows allow
// 842, cut to 840, hence 1120 x 840. A multiple of 640 x 480 that is only a little smaller is
// taken instead: 1400 rows allow 1120, which drops to 960, while 1440 rows allow 1152, which
// stays.
INSTANTIATE_TEST_SUITE_P(
    Desktops, InitialWindowSizeTest,
    ::testing::Values(InitialCase{"unknown", {0, 0}, {960, 720}},
                      InitialCase{"no width", {0, 1080}, {960, 720}},
                      InitialCase{"negative height", {1920, -1}, {960, 720}},
                      InitialCase{"full HD", {1920, 1080}, {1152, 864}},
                      InitialCase{"full HD below a panel", {1920, 1053}, {1120, 840}},
                      InitialCase{"QHD", {2560, 1440}, {1536, 1152}},
                      InitialCase{"4K", {3840, 2160}, {2304, 1728}},
                      InitialCase{"close to 640 x 480: snaps to it", {1280, 700}, {640, 480}},
                      InitialCase{"close to 1280 x 960: snaps to it", {2560, 1400}, {1280, 960}},
                      InitialCase{"not close to a multiple", {1024, 740}, {788, 591}},
                      InitialCase{"portrait, held by the width, snaps", {800, 1200}, {640, 480}},
                      InitialCase{"portrait, below 640 x 480", {700, 2000}, {628, 471}},
                      InitialCase{"tiny: the smallest window", {320, 200}, {320, 240}}));

TEST(InitialWindowSize, IsAlways4By3WithinTheDesktopAndAtLeastTheSmallest) {
  for (int height = 300; height <= 2400; height += 37) {
    for (int width = 400; width <= 4000; width += 53) {
      const PixelSize window = InitialWindowSize({width, height});
      // Multiplied crosswise, so that no division can hide a remainder: the ratio has to be exact
      // here, while the letterbox may be off by part of a pixel.
      ASSERT_EQ(window.width * 3, window.height * 4) << width << " x " << height;
      ASSERT_GE(window.height, kMinimumWindowSize.height);
      // The smallest size wins over the desktop's share: on 320 x 200 the share is 160 rows, yet
      // the window has 240. The limits therefore count only above that size.
      if (window.height > kMinimumWindowSize.height) {
        ASSERT_LE(window.height, height * 8 / 10) << width << " x " << height;
        ASSERT_LE(window.width, width * 9 / 10) << width << " x " << height;
      }
    }
  }
}

// The picture's place is written as x, y, width, height, relative to the output's top left corner.
struct LetterboxCase {
  PixelSize output;
  PixelRect rect;
};

void PrintTo(const LetterboxCase& c, std::ostream* out) {
  PrintTo(c.output, out);
}

class LetterboxRectTest : public ::testing::TestWithParam<LetterboxCase> {};

TEST_P(LetterboxRectTest, IsTheLargestCentred4By3Rectangle) {
  EXPECT_EQ(LetterboxRect(GetParam().output), GetParam().rect);
}

// The side that runs out first sets the size. In 1920 x 1080 it is the height: 1080 rows need 1440
// columns, and half of the 480 left over is x. In 641 x 481 it is the width: 480.75 rows are cut
// to 480. Odd leftovers round the margin down, so 1025 - 640 = 385 puts x at 192. An empty output
// gives an empty rectangle.
INSTANTIATE_TEST_SUITE_P(Outputs, LetterboxRectTest,
                         ::testing::Values(LetterboxCase{{640, 480}, {0, 0, 640, 480}},
                                           LetterboxCase{{1920, 1080}, {240, 0, 1440, 1080}},
                                           LetterboxCase{{800, 800}, {0, 100, 800, 600}},
                                           LetterboxCase{{1001, 750}, {0, 0, 1000, 750}},
                                           LetterboxCase{{641, 481}, {0, 0, 641, 480}},
                                           LetterboxCase{{1025, 480}, {192, 0, 640, 480}},
                                           LetterboxCase{{0, 0}, {0, 0, 0, 0}}));

TEST(LetterboxRect, FillsOneSideAndCentresTheOther) {
  for (int height = 1; height <= 1200; height += 7) {
    for (int width = 1; width <= 1600; width += 11) {
      const PixelRect r = LetterboxRect({width, height});
      ASSERT_TRUE(r.width == width || r.height == height) << width << " x " << height;
      ASSERT_LE(r.width, width);
      ASSERT_LE(r.height, height);
      // Cutting one side down to whole pixels loses less than a pixel, which moves this difference
      // by less than 4: 641 x 480 gives 1923 - 1920 = 3.
      ASSERT_LT(std::abs(r.width * 3 - r.height * 4), 4) << width << " x " << height;
      // An odd number of spare columns cannot be halved, so one may be left: 385 spare columns
      // with x at 192 leave 1.
      ASSERT_LE(std::abs((width - r.width) - 2 * r.x), 1);
      ASSERT_LE(std::abs((height - r.height) - 2 * r.y), 1);
    }
  }
}

// The texture is the frame enlarged by whole factors, one for each axis, so its shape may differ
// from that of both the frame and the target.
struct SharpCase {
  PixelSize frame;
  PixelSize target;
  PixelSize texture;
};

void PrintTo(const SharpCase& c, std::ostream* out) {
  PrintTo(c.frame, out);
  *out << " into ";
  PrintTo(c.target, out);
}

class SharpTextureSizeTest : public ::testing::TestWithParam<SharpCase> {};

TEST_P(SharpTextureSizeTest, ScalesByTheSmallestWholeFactorThatReaches) {
  EXPECT_EQ(SharpTextureSize(GetParam().frame, GetParam().target), GetParam().texture);
}

// Each factor is the target side divided by the frame side, rounded up, and at least 1. For 320 x
// 200 into 1440 x 1080 that is 4.5 up to 5 and 5.4 up to 6, giving 1600 x 1200. A target smaller
// than the frame, or an empty one, leaves the frame's own size.
INSTANTIATE_TEST_SUITE_P(Frames, SharpTextureSizeTest,
                         ::testing::Values(SharpCase{{320, 200}, {1440, 1080}, {1600, 1200}},
                                           SharpCase{{320, 200}, {960, 720}, {960, 800}},
                                           SharpCase{{640, 400}, {640, 480}, {640, 800}},
                                           SharpCase{{640, 350}, {1280, 960}, {1280, 1050}},
                                           SharpCase{{640, 200}, {1152, 864}, {1280, 1000}},
                                           SharpCase{{320, 200}, {320, 200}, {320, 200}},
                                           SharpCase{{640, 480}, {320, 240}, {640, 480}},
                                           SharpCase{{320, 200}, {0, 0}, {320, 200}}));

// The texture must reach the side, but one factor less must not. With a factor k of 2 or more, (k
// - 1) frames are shorter than the side, so k frames are shorter than k / (k - 1) times the side,
// which is at most double.
TEST(SharpTextureSize, TheLinearStepShrinksByLessThanHalf) {
  for (const PixelSize frame : {PixelSize{320, 200}, PixelSize{640, 200}, PixelSize{640, 350}}) {
    for (int side = 1; side <= 3000; ++side) {
      const PixelSize texture = SharpTextureSize(frame, {side, side});
      ASSERT_EQ(texture.width % frame.width, 0);
      ASSERT_EQ(texture.height % frame.height, 0);
      ASSERT_GE(texture.width, side) << frame.width << " to " << side;
      ASSERT_GE(texture.height, side) << frame.height << " to " << side;
      // A factor of 1 cannot be lowered, so the bound does not apply to it: 320 columns shown in a
      // side of 1 shrink by far more than half.
      if (texture.width > frame.width) {
        ASSERT_LT(texture.width - frame.width, side);
      }
      if (texture.height > frame.height) {
        ASSERT_LT(texture.height - frame.height, side);
      }
    }
  }
}

// Both heights are in window rows; stripHeight is what has to be added to the picture, not a share
// of it.
struct StripCase {
  int pictureHeight;
  int stripHeight;
};

void PrintTo(const StripCase& c, std::ostream* out) {
  *out << "picture " << c.pictureHeight << " high";
}

class StripHeightTest : public ::testing::TestWithParam<StripCase> {};

// StripHeight takes the height of the whole window, strip included, so GrownByStrip has to choose
// a strip that still matches once it has been added. The second check measures the grown window
// again to prove that.
TEST_P(StripHeightTest, GrowsWithTheTextScreensCharacters) {
  const PixelSize window = GrownByStrip({1000, GetParam().pictureHeight});
  EXPECT_EQ(window.height - GetParam().pictureHeight, GetParam().stripHeight);
  EXPECT_EQ(StripHeight(window.height), GetParam().stripHeight);
}

// The strip has 20 rows for each full 420 of the window, and at least 20, so the steps fall at
// pictures of 800 and 1200 rows: 800 + 40 = 840 holds 420 twice, while 1199 + 60 = 1259 is one row
// short of three times. For 800 a strip of 20 would match too, as 820 holds 420 once; the larger
// strip is expected.
INSTANTIATE_TEST_SUITE_P(Pictures, StripHeightTest,
                         ::testing::Values(StripCase{240, 20}, StripCase{399, 20},
                                           StripCase{400, 20}, StripCase{799, 20},
                                           StripCase{800, 40}, StripCase{819, 40},
                                           StripCase{1199, 40}, StripCase{1200, 60},
                                           StripCase{2160, 100}));

// The picture area that a window with the strip leaves is the picture it had without,
// to the pixel: the same letterbox, the same sharp texture.
TEST(WindowLayout, TheStripLeavesThePictureAreaItHadWithout) {
  // Goes through single rows because the strip's height jumps at certain sizes, and a mistake
  // would show just around a jump.
  for (int height = 1; height <= 3000; ++height) {
    const PixelSize picture{height * 4 / 3 + 1, height};
    const PixelSize window = GrownByStrip(picture);
    ASSERT_EQ(window.width, picture.width);
    ASSERT_EQ(ShrunkByStrip(window), picture) << height;
    const WindowLayout layout = LayOutWindow(window, true);
    if (window.height <= StripHeight(window.height)) continue;
    ASSERT_EQ(layout.pictureArea, (PixelRect{0, 0, picture.width, picture.height})) << height;
    ASSERT_EQ(layout.strip,
              (PixelRect{0, picture.height, window.width, window.height - picture.height}))
        << height;
    ASSERT_EQ(layout.strip.height, 20 * layout.textScale);
  }
}

// Whatever size the user gave the window, hiding the strip and showing it again keeps
// the picture area that it had.
TEST(WindowLayout, HidingAndShowingTheStripKeepsThePictureArea) {
  // The window's own height need not come back: 820 rows have a strip of 20 and leave 800, which
  // grow again to 840 with a strip of 40. Just the picture area has to stay the same.
  for (int height = 240; height <= 3000; ++height) {
    const PixelSize window{1000, height};
    const PixelSize hidden = ShrunkByStrip(window);
    const PixelRect picture = LayOutWindow(window, true).pictureArea;
    ASSERT_EQ(LayOutWindow(hidden, false).pictureArea, picture) << height;
    ASSERT_EQ(LayOutWindow(GrownByStrip(hidden), true).pictureArea, picture) << height;
  }
}

// The text scale still follows the window's height when there is no strip: 859 holds 420 twice, so
// it is 2.
TEST(WindowLayout, AHiddenStripLeavesTheWholeWindowToThePicture) {
  const WindowLayout layout = LayOutWindow({1092, 859}, false);
  EXPECT_EQ(layout.pictureArea, (PixelRect{0, 0, 1092, 859}));
  EXPECT_EQ(layout.strip, PixelRect{});
  EXPECT_EQ(layout.textScale, 2);
}

// The strip gives way unless at least one picture row remains above it: 20 rows would all go to
// the strip, 21 leave one. A window without width has no strip either, however high it is.
TEST(WindowLayout, AWindowTooLowForTheStripShowsOnlyThePicture) {
  for (const PixelSize window : {PixelSize{100, 20}, PixelSize{100, 5}, PixelSize{0, 400}}) {
    const WindowLayout layout = LayOutWindow(window, true);
    EXPECT_EQ(layout.strip, PixelRect{});
    EXPECT_EQ(layout.pictureArea, (PixelRect{0, 0, window.width, window.height}));
  }
  EXPECT_EQ(LayOutWindow({100, 21}, true).strip, (PixelRect{0, 1, 100, 20}));
}

// An empty remembered means that no earlier size is known; an empty usable means that the
// desktop's size is not.
struct FirstSizeCase {
  const char* what;
  std::optional<PixelSize> remembered;
  bool stripShown;
  PixelSize usable;
  PixelSize window;
};

void PrintTo(const FirstSizeCase& c, std::ostream* out) {
  *out << c.what;
}

class FirstWindowSizeTest : public ::testing::TestWithParam<FirstSizeCase> {};

TEST_P(FirstWindowSizeTest, IsTheRememberedSizeOrTheInitialOneWithTheStrip) {
  const FirstSizeCase& c = GetParam();
  EXPECT_EQ(FirstWindowSize(c.remembered, c.stripShown, c.usable), c.window);
}

// Without a remembered size the strip is added to the initial window: 1024 rows allow 819, and the
// strip's 40 make 859. A remembered size already counts the whole window, so stripShown changes
// nothing; it is only held between 320 x 240 and the desktop, or 16384 a side when the desktop is
// unknown.
INSTANTIATE_TEST_SUITE_P(
    Starts, FirstWindowSizeTest,
    ::testing::Values(
        FirstSizeCase{"first run, strip", std::nullopt, true, {1280, 1024}, {1092, 859}},
        FirstSizeCase{"first run, no strip", std::nullopt, false, {1280, 1024}, {1092, 819}},
        FirstSizeCase{"first run, full HD", std::nullopt, true, {1920, 1080}, {1152, 904}},
        FirstSizeCase{"first run, unknown desktop", std::nullopt, true, {}, {960, 740}},
        FirstSizeCase{"remembered", PixelSize{800, 620}, true, {1920, 1080}, {800, 620}},
        FirstSizeCase{"remembered, the strip no matter",
                      PixelSize{800, 620},
                      false,
                      {1920, 1080},
                      {800, 620}},
        FirstSizeCase{"remembered, larger than the desktop",
                      PixelSize{3000, 2000},
                      true,
                      {1920, 1080},
                      {1920, 1080}},
        FirstSizeCase{
            "remembered, below the smallest", PixelSize{10, 10}, true, {1920, 1080}, {320, 240}},
        FirstSizeCase{"remembered, unknown desktop", PixelSize{3000, 2000}, true, {}, {3000, 2000}},
        FirstSizeCase{"remembered, absurd, unknown desktop",
                      PixelSize{99999999, 99999999},
                      true,
                      {},
                      {16384, 16384}}));

}  // namespace
}  // namespace vellamor
