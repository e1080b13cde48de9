// What the web build brings of its own, checked natively against what the native
// build uses: its LZ4 block codec against liblz4 (either reads the other's blocks, and
// a damaged block is refused without a read or write outside the buffers), its
// fallback for std::to_chars against std::to_chars, and the decor JSON of the page.
#include <gtest/gtest.h>
#include <lz4.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/fixed_decimal.h"
#include "web/lz4/lz4_block.h"
#include "web/status_json.h"

namespace vellamor {
namespace {

// Blocks of the kinds the history packs: runs, repeats at many distances, noise.
std::vector<std::vector<char>> Inputs() {
  std::vector<std::vector<char>> inputs = {
      {}, {'a'}, std::vector<char>(12, 'x'), std::vector<char>(13, 'x')};
  std::mt19937 random(7);
  for (const std::size_t size : {100u, 4096u, 70000u, 200000u}) {
    std::vector<char> runs(size);
    for (std::size_t i = 0; i < size; ++i) runs[i] = static_cast<char>((i / 37) % 5);
    inputs.push_back(runs);
    std::vector<char> noise(size);
    for (char& c : noise) c = static_cast<char>(random() & 0xFF);
    inputs.push_back(noise);
    std::vector<char> mixed(size);
    for (std::size_t i = 0; i < size; ++i) {
      mixed[i] =
          i % 1000 < 300 ? static_cast<char>(random() & 3) : mixed[i > 70000 ? i - 70000 : 0];
    }
    inputs.push_back(mixed);
  }
  return inputs;
}

TEST(WebLz4Block, EitherCodecReadsTheOthersBlocks) {
  for (const std::vector<char>& input : Inputs()) {
    const int size = static_cast<int>(input.size());
    ASSERT_EQ(lz4_block::CompressBound(size), LZ4_compressBound(size));
    std::vector<char> ours(static_cast<std::size_t>(lz4_block::CompressBound(size)));
    const int oursSize =
        lz4_block::Compress(input.data(), ours.data(), size, static_cast<int>(ours.size()));
    ASSERT_GT(oursSize, 0) << size;
    std::vector<char> theirs(ours.size());
    const int theirsSize =
        LZ4_compress_default(input.data(), theirs.data(), size, static_cast<int>(theirs.size()));
    ASSERT_GT(theirsSize, 0);

    std::vector<char> back(input.size() + 1);
    EXPECT_EQ(LZ4_decompress_safe(ours.data(), back.data(), oursSize, size), size);
    EXPECT_TRUE(std::equal(input.begin(), input.end(), back.begin())) << size;
    std::fill(back.begin(), back.end(), 0);
    EXPECT_EQ(lz4_block::Decompress(theirs.data(), back.data(), theirsSize, size), size);
    EXPECT_TRUE(std::equal(input.begin(), input.end(), back.begin())) << size;
    // Packing that does not fit is refused.
    if (oursSize > 1) {
      EXPECT_EQ(lz4_block::Compress(input.data(), ours.data(), size, oursSize - 1), 0);
    }
  }
}

TEST(WebLz4Block, DamagedBlocksAreRefusedInsideTheBuffers) {
  std::vector<char> input(5000);
  for (std::size_t i = 0; i < input.size(); ++i) input[i] = static_cast<char>((i * i) % 7);
  std::vector<char> packed(static_cast<std::size_t>(LZ4_compressBound(5000)));
  const int packedSize =
      lz4_block::Compress(input.data(), packed.data(), 5000, static_cast<int>(packed.size()));
  ASSERT_GT(packedSize, 0);
  // Too small a buffer, a cut block, and blocks with bytes changed at random: each is
  // refused or unpacks to some bytes, never past the buffer's end (the guard stays).
  constexpr char kGuard = 0x5A;
  std::vector<char> out(5000 + 64, kGuard);
  EXPECT_LT(lz4_block::Decompress(packed.data(), out.data(), packedSize, 4999), 0);
  EXPECT_LT(lz4_block::Decompress(packed.data(), out.data(), packedSize / 2, 5000), 0);
  std::mt19937 random(11);
  for (int round = 0; round < 2000; ++round) {
    std::vector<char> damaged(packed.begin(), packed.begin() + packedSize);
    for (int k = 0; k < 3; ++k) {
      damaged[random() % damaged.size()] = static_cast<char>(random() & 0xFF);
    }
    std::fill(out.begin(), out.end(), kGuard);
    const int got =
        lz4_block::Decompress(damaged.data(), out.data(), static_cast<int>(damaged.size()), 5000);
    EXPECT_LE(got, 5000);
    for (std::size_t i = 5000; i < out.size(); ++i) ASSERT_EQ(out[i], kGuard) << round;
  }
}

TEST(WebFixedDecimal, PrintfDigitsGiveToCharsText) {
  std::vector<double> values = {0.0,
                                1.0,
                                0.5,
                                100.0,
                                12.25,
                                0.1,
                                0.3,
                                1e-7,
                                123456789.0,
                                1e22,
                                2.5e-5,
                                1e300,
                                5e-324,
                                0.005,
                                0.015,
                                99.995,
                                std::numeric_limits<double>::max(),
                                1.0 / 3.0,
                                2.0 / 3.0};
  std::mt19937_64 random(3);
  for (int i = 0; i < 20000; ++i) {
    const double value =
        std::ldexp(static_cast<double>(random() >> 11), -static_cast<int>(random() % 80));
    values.push_back(value);
    values.push_back(std::round(value * 100) / 100);
  }
  for (const double value : values) {
    ASSERT_EQ(ShortestFixedByPrintf(value), ShortestFixed(value)) << value;
  }
}

TEST(WebDecorJson, StripSwatchesAndLinesAsThePageReadsThem) {
  WindowDecor decor;
  decor.stripShown = true;
  decor.overlayShown = false;
  decor.status.parts = {{"x 160 \"y\"\\ \x01", std::nullopt}, {"", 0xFF8000}};
  decor.status.overlay = {"D  a dot", "\xC3\xA9t\xC3\xA9"};
  EXPECT_EQ(DecorJson(decor),
            "{\"strip\":true,\"overlay\":false,\"parts\":[{\"text\":\"x 160 \\\"y\\\"\\\\ "
            "\\u0001\"},{\"swatch\":\"#ff8000\"}],\"lines\":[\"D  a dot\",\"\xC3\xA9t\xC3\xA9\"]}");
}

}  // namespace
}  // namespace vellamor
