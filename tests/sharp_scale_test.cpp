// The window's picture on the processor: black bars around the letterbox, exact
// whole-factor enlargements, and the one-pass sharp scaling equal to its definition
// done literally (the enlarged image made, then shrunk bilinearly) for the frames of
// every mode on windows of many shapes.
#include "platform/sharp_scale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

namespace vellamor {
namespace {

// A frame of distinct, irregular colours.
std::vector<std::uint32_t> Pattern(PixelSize size) {
  std::vector<std::uint32_t> frame(static_cast<std::size_t>(size.width) *
                                   static_cast<std::size_t>(size.height));
  // The start value is fixed, so each run draws the same frame. It must not be zero, because the
  // shifts and xors below would keep zero at zero.
  std::uint32_t x = 0x12345678;
  for (std::uint32_t& pixel : frame) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    // Clearing the top byte gives frame colours the same form as the pixels Literally builds,
    // which are put together from three bytes.
    pixel = x & 0xFFFFFF;
  }
  return frame;
}

// The buffer starts out as 0xDEADBEEF, which no Pattern colour can equal because its top byte is
// set. A pixel that DrawLetterboxed leaves unpainted, in a bar as much as in the picture,
// therefore shows up when the result is compared.
std::vector<std::uint32_t> Draw(const std::vector<std::uint32_t>& frame, PixelSize frameSize,
                                PixelSize outSize) {
  std::vector<std::uint32_t> out(
      static_cast<std::size_t>(outSize.width) * static_cast<std::size_t>(outSize.height),
      0xDEADBEEF);
  DrawLetterboxed(frame, frameSize, out.data(), outSize, outSize.width);
  return out;
}

// The definition done literally: the frame enlarged by whole factors, then each output
// pixel of the letterbox blended from the four enlarged pixels around its centre with
// weights of 1/128 (16.16 positions, edges repeated), rounded down once.
std::vector<std::uint32_t> Literally(const std::vector<std::uint32_t>& frame, PixelSize frameSize,
                                     PixelSize outSize) {
  const PixelRect box = LetterboxRect(outSize);
  const PixelSize big = SharpTextureSize(frameSize, {box.width, box.height});
  // The enlarged size is taken to be a whole multiple of the frame on both axes, so a source pixel
  // is found by dividing back: with kx 2, enlarged columns 6 and 7 both read frame column 3.
  const int kx = big.width / frameSize.width;
  const int ky = big.height / frameSize.height;
  const auto enlarged = [&](int x, int y) {
    return frame[static_cast<std::size_t>(y / ky * frameSize.width + x / kx)];
  };
  // Where an output pixel samples an axis: the enlarged pixel and its weight.
  const auto sample = [](int i, int from, int to, int& index, int& weight) {
    // Enlarged pixels per output pixel, in 16.16. From 1280 to 1092 the step is 76818, so output
    // pixel 0 lies at 38409 - 32768 = 5641 (index 0, weight 11) and pixel 1 at 82459 (index 1,
    // weight 33).
    const std::int64_t step = (static_cast<std::int64_t>(from) << 16) / to;
    // Half a step is the centre of output pixel 0; taking off 32768, half an enlarged pixel, makes
    // whole positions fall on pixel centres. With from equal to to, the position is exactly i <<
    // 16 and the weight 0.
    const std::int64_t position = (step + 1) / 2 - 32768 + i * step;
    // When from is smaller than to, the first centres lie before the centre of pixel 0 and the
    // position is negative; they take pixel 0 unblended.
    index = position < 0 ? 0 : static_cast<int>(position >> 16);
    weight = position < 0 ? 0 : static_cast<int>((position >> 9) & 127);
    // The last enlarged pixel has no neighbour to blend with, so it is taken alone.
    if (index >= from - 1) {
      index = from - 1;
      weight = 0;
    }
  };
  // Zero is the black of the bars; the loops below write inside the letterbox only.
  std::vector<std::uint32_t> out(
      static_cast<std::size_t>(outSize.width) * static_cast<std::size_t>(outSize.height), 0);
  for (int y = 0; y < box.height; ++y) {
    int row = 0;
    int down = 0;
    sample(y, big.height, box.height, row, down);
    // On the last row the weight down is already 0, so this limit changes no colour; it only keeps
    // the read inside the frame.
    const int below = std::min(row + 1, big.height - 1);
    for (int x = 0; x < box.width; ++x) {
      int column = 0;
      int across = 0;
      sample(x, big.width, box.width, column, across);
      const int right = std::min(column + 1, big.width - 1);
      std::uint32_t pixel = 0;
      for (int shift = 0; shift < 24; shift += 8) {
        const auto c = [shift](std::uint32_t p) { return static_cast<int>((p >> shift) & 255); };
        // The four weights add up to 128 * 128 = 16384, hence the single shift by 14 below.
        // Halfway between 0 and 255 on one axis gives 255 * 64 * 128 = 2088960, which becomes 127.
        // The largest sum, 255 * 16384, fits an int.
        const int sum = c(enlarged(column, row)) * (128 - across) * (128 - down) +
                        c(enlarged(right, row)) * across * (128 - down) +
                        c(enlarged(column, below)) * (128 - across) * down +
                        c(enlarged(right, below)) * across * down;
        pixel |= static_cast<std::uint32_t>(sum >> 14) << shift;
      }
      out[static_cast<std::size_t>((box.y + y) * outSize.width + box.x + x)] = pixel;
    }
  }
  return out;
}

// "" when the images are equal, else where they first differ and how.
std::string FirstDifference(const std::vector<std::uint32_t>& drawn,
                            const std::vector<std::uint32_t>& expected, int width) {
  for (std::size_t i = 0; i < drawn.size() && i < expected.size(); ++i) {
    if (drawn[i] == expected[i]) continue;
    char text[96];
    // Position is printed as column, row. An unpainted pixel is easy to tell, since deadbeef
    // prints eight digits where a colour prints six.
    std::snprintf(text, sizeof text, "at %zu,%zu: %06x, not %06x",
                  i % static_cast<std::size_t>(width), i / static_cast<std::size_t>(width),
                  drawn[i], expected[i]);
    return text;
  }
  return drawn.size() == expected.size() ? "" : "the sizes differ";
}

struct ScaleCase {
  PixelSize frame;
  PixelSize window;
};

// GoogleTest finds this by the argument's namespace and uses it to name the parameter in failures,
// in place of a dump of its bytes.
void PrintTo(const ScaleCase& scale, std::ostream* out) {
  *out << scale.frame.width << "x" << scale.frame.height << " in " << scale.window.width << "x"
       << scale.window.height;
}

class SharpScaleTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(SharpScaleTest, IsTheEnlargementShrunkBilinearly) {
  const ScaleCase& scale = GetParam();
  const std::vector<std::uint32_t> frame = Pattern(scale.frame);
  // Comparing texts rather than vectors makes a failure report one pixel instead of two whole
  // images.
  EXPECT_EQ(FirstDifference(Draw(frame, scale.frame, scale.window),
                            Literally(frame, scale.frame, scale.window), scale.window.width),
            "");
}

INSTANTIATE_TEST_SUITE_P(
    EveryModeFrame, SharpScaleTest,
    ::testing::Values(ScaleCase{{640, 400}, {1092, 819}}, ScaleCase{{640, 400}, {960, 720}},
                      ScaleCase{{640, 400}, {1920, 1080}}, ScaleCase{{640, 400}, {333, 777}},
                      ScaleCase{{320, 200}, {1092, 819}}, ScaleCase{{320, 200}, {321, 240}},
                      ScaleCase{{640, 200}, {1600, 900}}, ScaleCase{{640, 350}, {1092, 819}},
                      ScaleCase{{640, 350}, {800, 1000}}, ScaleCase{{7, 5}, {100, 75}}),
    [](const auto& test) {
      // Test names may hold only letters, digits and underscores and must be unique, so both sizes
      // go in: Frame640x400In1092x819.
      const ScaleCase& scale = test.param;
      return "Frame" + std::to_string(scale.frame.width) + "x" +
             std::to_string(scale.frame.height) + "In" + std::to_string(scale.window.width) + "x" +
             std::to_string(scale.window.height);
    });

TEST(SharpScale, AWholeFactorIsPlainEnlargementInTheLetterbox) {
  const PixelSize frameSize{4, 3};
  const std::vector<std::uint32_t> frame = Pattern(frameSize);
  const std::vector<std::uint32_t> out = Draw(frame, frameSize, {10, 6});  // bars of 1
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 10; ++x) {
      // Columns 0 and 9 are the bars; the rest is doubled. At 3,5 the index is 5 / 2 * 4 + (3 - 1)
      // / 2 = 9, which is column 1 of frame row 2.
      const std::uint32_t expected =
          x == 0 || x == 9 ? 0 : frame[static_cast<std::size_t>(y / 2 * 4 + (x - 1) / 2)];
      EXPECT_EQ(out[static_cast<std::size_t>(y * 10 + x)], expected) << x << "," << y;
    }
  }
}

TEST(SharpScale, DrawsRowsOfTheWidthOnlyAndAnEmptyFrameBlack) {
  const PixelSize frameSize{4, 3};
  const int stride = 12;  // two pixels past each row stay as they were
  std::vector<std::uint32_t> out(static_cast<std::size_t>(stride * 9), 0xDEADBEEF);
  DrawLetterboxed(Pattern(frameSize), frameSize, out.data(), {10, 9}, stride);
  for (int y = 0; y < 9; ++y) {
    const std::size_t row = static_cast<std::size_t>(y * stride);
    EXPECT_EQ(out[row + 10], 0xDEADBEEF);
    EXPECT_EQ(out[row + 11], 0xDEADBEEF);
    if (y == 0 || y == 8) {
      EXPECT_EQ(out[row + 5], 0u);  // the bars above and below
    }
  }
  // The buffer still holds the picture drawn above, so this passes only if the old pixels are
  // painted over, not merely left alone. A 0 x 0 frame also gives no size to divide by.
  DrawLetterboxed({}, {0, 0}, out.data(), {10, 9}, stride);
  for (int y = 0; y < 9; ++y) {
    for (int x = 0; x < 10; ++x) EXPECT_EQ(out[static_cast<std::size_t>(y * stride + x)], 0u);
  }
}

TEST(SharpScale, TheEdgesTakeTheEdgePixelsAlone) {
  const std::vector<SharpTap> taps = SharpTaps(640, 1092);
  ASSERT_EQ(taps.size(), 1092u);
  EXPECT_EQ(taps.front().first, 0);
  EXPECT_EQ(taps.back().first, 639);
  EXPECT_EQ(taps.back().weight, 0);
  // A tap blends at most two neighbouring source pixels, and one without weight names the same
  // pixel twice. For the last tap that means 639 and 639, so its second read stays within the row.
  for (const SharpTap& tap : taps) {
    EXPECT_TRUE(tap.second == tap.first || tap.second == tap.first + 1);
    EXPECT_TRUE(tap.weight > 0 || tap.second == tap.first);
  }
}

}  // namespace
}  // namespace vellamor
