/*
 * Scales a frame into the letterbox of an output image without building the enlarged picture in
 * between. SharpTaps works out for each axis which two frame pixels an output pixel mixes and in
 * what proportion; DrawLetterboxed walks the output rows from top to bottom and applies those
 * taps. Rows that need no vertical mix go through Blend, the others through BlendDown and then
 * BlendAcross, which rounds once at the end. A row with the same tap as the one above is copied
 * from it.
 */
#include "platform/sharp_scale.h"

#include <algorithm>
#include <cstring>

namespace vellamor {
namespace {

constexpr std::int64_t kOne = 1 << 16;  // positions in 16.16 fixed point
constexpr int kWeightShift = 7;         // weights of 1/128
constexpr std::uint32_t kFull = 1u << kWeightShift;

// weight/128 of b and the rest of a, each channel rounded down.
std::uint32_t Blend(std::uint32_t a, std::uint32_t b, std::uint32_t weight) {
  // Red and blue share one multiplication: a channel grows to at most 255 * 128 = 32640, below
  // 65536, so blue never carries into red. The mask drops the fraction bits red leaves above blue.
  // Half of 255 over 0 gives 16320 >> 7 = 127.
  const std::uint32_t redBlue =
      (((a & 0xFF00FFu) * (kFull - weight) + (b & 0xFF00FFu) * weight) >> kWeightShift) & 0xFF00FFu;
  const std::uint32_t green =
      (((a & 0x00FF00u) * (kFull - weight) + (b & 0x00FF00u) * weight) >> kWeightShift) & 0x00FF00u;
  return redBlue | green;
}

// Two frame pixels, one above the other, blended down and not rounded (each channel
// times 128): red and blue 32 bits apart and green alone, so that a blend of two of
// them across, times 128 again, still fits each channel's lane.
struct DownBlend {
  std::uint64_t redBlue = 0;
  std::uint32_t green = 0;
};

DownBlend BlendDown(std::uint32_t above, std::uint32_t below, std::uint32_t weight) {
  const auto redBlue = [](std::uint32_t pixel) {
    // Red moves from bit 16 to bit 32. After both blends a channel can reach 255 * 128 * 128 =
    // 4177920, which needs 22 bits and would overflow a 16-bit lane.
    return static_cast<std::uint64_t>(pixel & 0xFF0000u) << 16 | (pixel & 0xFFu);
  };
  return {redBlue(above) * (kFull - weight) + redBlue(below) * weight,
          ((above >> 8) & 0xFFu) * (kFull - weight) + ((below >> 8) & 0xFFu) * weight};
}

// weight/128 of right and the rest of left, rounded down once for both blends.
std::uint32_t BlendAcross(const DownBlend& left, const DownBlend& right, std::uint32_t weight) {
  constexpr int kShift = 2 * kWeightShift;
  const std::uint64_t redBlue = left.redBlue * (kFull - weight) + right.redBlue * weight;
  const std::uint32_t green = left.green * (kFull - weight) + right.green * weight;
  // The blends scaled by 2^14 in all, so blue and green shift down by 14. Red starts at bit 32 and
  // must land at bit 16, hence 32 + 14 - 16 = 30.
  return static_cast<std::uint32_t>((redBlue >> (32 + kShift - 16)) & 0xFF0000u) |
         static_cast<std::uint32_t>((redBlue >> kShift) & 0xFFu) | ((green >> kShift) << 8);
}

bool SameTap(const SharpTap& a, const SharpTap& b) {
  return a.first == b.first && a.second == b.second && a.weight == b.weight;
}

}  // namespace

// Example: 2 frame pixels, factor 2, 3 output pixels. step is 4 * 65536 / 3 = 87381, and the
// positions are 10923, 98304 and 185685. The first lies between enlarged pixels 0 and 1, both
// frame pixel 0, so there is no blend; the second, at 1.5, mixes frame pixels 0 and 1 with weight
// 64; the third is plain frame pixel 1.
std::vector<SharpTap> SharpTaps(int frameLength, int outputLength) {
  const int factor = SharpTextureSize({frameLength, 1}, {outputLength, 1}).width / frameLength;
  const std::int64_t enlarged = static_cast<std::int64_t>(frameLength) * factor;
  const std::int64_t step = enlarged * kOne / outputLength;
  std::vector<SharpTap> taps(static_cast<std::size_t>(outputLength));
  // The centre of output pixel i, (i + 1/2) * step, less half a pixel: where the
  // blend of enlarged pixels index and index + 1 is taken.
  std::int64_t position = (step + 1) / 2 - kOne / 2;
  for (SharpTap& tap : taps) {
    std::int64_t index = 0;
    int weight = 0;
    // A negative position lies before the centre of the first enlarged pixel, and index 0 with
    // weight 0 repeats that edge pixel.
    if (position >= 0) {
      index = position >> 16;
      weight = static_cast<int>((position >> (16 - kWeightShift)) & (kFull - 1));
    }
    // The last enlarged pixel has no right neighbour, so it is repeated too.
    if (index >= enlarged - 1) {
      index = enlarged - 1;
      weight = 0;
    }
    tap.first = static_cast<int>(index / factor);
    tap.second = static_cast<int>(std::min(index + 1, enlarged - 1) / factor);
    tap.weight = tap.first == tap.second ? 0 : weight;
    // A tap without a blend gets one single form, so SameTap finds equal rows whatever neighbour
    // they had.
    if (tap.weight == 0) tap.second = tap.first;
    position += step;
  }
  return taps;
}

void DrawLetterboxed(std::span<const std::uint32_t> frame, PixelSize frameSize, std::uint32_t* out,
                     PixelSize outSize, int outStride) {
  const auto row = [&](int y) { return out + static_cast<std::ptrdiff_t>(y) * outStride; };
  const auto black = [](std::uint32_t* from, int count) { std::fill_n(from, count, 0u); };
  // The signs are tested before the casts, which would turn a negative side into a huge size. A
  // frame with fewer pixels than its size claims is drawn black as well.
  const bool empty = frameSize.width <= 0 || frameSize.height <= 0 ||
                     frame.size() < static_cast<std::size_t>(frameSize.width) *
                                        static_cast<std::size_t>(frameSize.height);
  const PixelRect box = LetterboxRect(outSize);
  // This return also keeps SharpTaps from being called with a length that is not positive.
  if (empty || box.width <= 0 || box.height <= 0) {
    for (int y = 0; y < outSize.height; ++y) black(row(y), outSize.width);
    return;
  }
  for (int y = 0; y < box.y; ++y) black(row(y), outSize.width);
  for (int y = box.y + box.height; y < outSize.height; ++y) black(row(y), outSize.width);

  const std::vector<SharpTap> columns = SharpTaps(frameSize.width, box.width);
  const std::vector<SharpTap> rows = SharpTaps(frameSize.height, box.height);
  std::vector<DownBlend> blendedDown(static_cast<std::size_t>(frameSize.width));
  const auto frameRow = [&](int y) {
    return frame.data() + static_cast<std::ptrdiff_t>(y) * frameSize.width;
  };
  for (int y = 0; y < box.height; ++y) {
    std::uint32_t* line = row(box.y + y);
    black(line, box.x);
    black(line + box.x + box.width, outSize.width - box.x - box.width);
    std::uint32_t* target = line + box.x;
    const SharpTap& down = rows[static_cast<std::size_t>(y)];
    // Reads the picture back from out, so the row above must be finished first: the rows have to
    // be drawn in order.
    if (y > 0 && SameTap(down, rows[static_cast<std::size_t>(y) - 1])) {
      std::memcpy(target, row(box.y + y - 1) + box.x, sizeof(std::uint32_t) * box.width);
      continue;
    }
    const std::uint32_t* above = frameRow(down.first);
    // One blend across is enough here and rounds just as BlendAcross would. The mask clears the
    // top byte, as Blend does.
    if (down.weight == 0) {
      for (int x = 0; x < box.width; ++x) {
        const SharpTap& across = columns[static_cast<std::size_t>(x)];
        target[x] = across.weight == 0
                        ? above[across.first] & 0xFFFFFFu
                        : Blend(above[across.first], above[across.second], across.weight);
      }
      continue;
    }
    const std::uint32_t* below = frameRow(down.second);
    // Mixes the whole frame row once, since neighbouring output pixels often share a frame column.
    for (int x = 0; x < frameSize.width; ++x) {
      blendedDown[static_cast<std::size_t>(x)] = BlendDown(above[x], below[x], down.weight);
    }
    for (int x = 0; x < box.width; ++x) {
      const SharpTap& across = columns[static_cast<std::size_t>(x)];
      target[x] = BlendAcross(blendedDown[static_cast<std::size_t>(across.first)],
                              blendedDown[static_cast<std::size_t>(across.second)], across.weight);
    }
  }
}

}  // namespace vellamor
