/*
 * Scores a palette by comparing an image with its mapped result, and provides the blur and the
 * halving that go with it. The constructor converts the image once, blurred if dithering is on, so
 * that each palette tried costs only the work on its own side. Of maps the image and passes the
 * indices to OfPicture, which picks one of three routes: plain per-entry colours, counted mixes
 * for tiny palettes, or a full blur of the result.
 */
#include "convert/result_error.h"

#include <algorithm>
#include <cmath>

namespace vellamor {
namespace {

std::vector<LinearRgb> LinearPixels(const RgbImage& image) {
  std::vector<LinearRgb> linear;
  linear.reserve(image.pixels.size());
  for (const std::uint32_t rgb : image.pixels) linear.push_back(LinearOf(rgb));
  return linear;
}

}  // namespace

// Works in two passes, sums of three along the rows and then of three rows, which costs far fewer
// additions than nine per pixel. At an edge the pixel stands in for its missing neighbour, so the
// weights still total 9: a corner counts itself 4 times, its two side neighbours twice each and
// the diagonal one once.
std::vector<LinearRgb> BlurredLinear(int width, int height, std::span<const LinearRgb> pixels) {
  const auto w = static_cast<std::size_t>(width);
  const auto h = static_cast<std::size_t>(height);
  std::vector<LinearRgb> rows(pixels.size());
  const auto add = [](LinearRgb& to, const LinearRgb& c) {
    to.r += c.r;
    to.g += c.g;
    to.b += c.b;
  };
  for (std::size_t y = 0; y < h; ++y) {
    const LinearRgb* row = pixels.data() + y * w;
    for (std::size_t x = 0; x < w; ++x) {
      LinearRgb sum = row[x];
      add(sum, row[x == 0 ? 0 : x - 1]);
      add(sum, row[x + 1 == w ? x : x + 1]);
      rows[y * w + x] = sum;
    }
  }
  std::vector<LinearRgb> out(pixels.size());
  for (std::size_t y = 0; y < h; ++y) {
    const LinearRgb* above = rows.data() + (y == 0 ? 0 : y - 1) * w;
    const LinearRgb* here = rows.data() + y * w;
    const LinearRgb* below = rows.data() + (y + 1 == h ? y : y + 1) * w;
    for (std::size_t x = 0; x < w; ++x) {
      LinearRgb sum = here[x];
      add(sum, above[x]);
      add(sum, below[x]);
      // The only division, by 3 x 3, since the row pass leaves plain sums.
      out[y * w + x] = {sum.r / 9, sum.g / 9, sum.b / 9};
    }
  }
  return out;
}

// Keeps a reference to the image, not a copy, so the image must outlive this object and stay
// unchanged: Of maps it again, while the converted pixels are fixed here.
ResultError::ResultError(const RgbImage& image, Dithering dithering, Difference difference)
    : image_(image), dithering_(dithering), difference_(difference) {
  std::vector<LinearRgb> linear = LinearPixels(image);
  if (dithering != Dithering::kNone) linear = BlurredLinear(image.width, image.height, linear);
  for (const LinearRgb& c : linear) {
    // Only the list for the chosen difference is filled; the other stays empty and must not be
    // indexed.
    if (difference == Difference::kEyeSpace) {
      eye_.push_back(EyeLabOfLinear(c));
    } else {
      lab_.push_back(CielabOfLinear(c));
    }
  }
}

// Reads only the colour that belongs to the chosen difference, so a caller may leave the other at
// its default. A squared eye-space distance of 0.0004 gives 100 x 0.02 = 2.
double ResultError::Between(std::size_t i, const EyeLab& eye, const Cielab& lab) const {
  return difference_ == Difference::kEyeSpace ? 100 * std::sqrt(DistanceSquared(eye_[i], eye))
                                              : CieDe2000(lab_[i], lab);
}

double ResultError::Of(std::span<const std::uint32_t> palette) const {
  return OfPicture(MapToPalette(image_, palette, dithering_), palette);
}

double ResultError::OfPicture(std::span<const std::uint8_t> indices,
                              std::span<const std::uint32_t> palette) const {
  // Avoids dividing by zero in the mean below.
  if (indices.empty()) return 0;
  double sum = 0;
  if (dithering_ == Dithering::kNone) {
    // Each entry is converted once, so a pixel costs only a lookup and a difference. Every index
    // must be below the palette's size.
    std::vector<EyeLab> eyes;
    std::vector<Cielab> labs;
    for (const std::uint32_t rgb : palette) {
      eyes.push_back(EyeLabOf(rgb));
      labs.push_back(CielabOfLinear(LinearOf(rgb)));
    }
    for (std::size_t i = 0; i < indices.size(); ++i) {
      sum += Between(i, eyes[indices[i]], labs[indices[i]]);
    }
  } else if (palette.size() <= kCountedColours) {
    sum = BlurredCountsError(indices, palette);
  } else {
    // With more entries than the counts can hold, the result is rebuilt in linear light and
    // blurred just as the constructor blurred the image, so both sides are treated alike.
    std::vector<LinearRgb> linearPalette;
    for (const std::uint32_t rgb : palette) linearPalette.push_back(LinearOf(rgb));
    std::vector<LinearRgb> result;
    result.reserve(indices.size());
    for (const std::uint8_t index : indices) result.push_back(linearPalette[index]);
    const std::vector<LinearRgb> blurred = BlurredLinear(image_.width, image_.height, result);
    const bool eye = difference_ == Difference::kEyeSpace;
    for (std::size_t i = 0; i < blurred.size(); ++i) {
      // Converts only to the space in use; Between ignores the default one.
      sum += Between(i, eye ? EyeLabOfLinear(blurred[i]) : EyeLab{},
                     eye ? Cielab{} : CielabOfLinear(blurred[i]));
    }
  }
  return sum / static_cast<double>(indices.size());
}

double ResultError::BlurredCountsError(std::span<const std::uint8_t> indices,
                                       std::span<const std::uint32_t> palette) const {
  // Each pixel counts 1 in the four bits of its entry; the 3 x 3 sums (at most 9 of an
  // entry) then say how many of each entry a blurred pixel mixes.
  const auto w = static_cast<std::size_t>(image_.width);
  const auto h = static_cast<std::size_t>(image_.height);
  std::vector<std::uint16_t> rows(indices.size());
  for (std::size_t y = 0; y < h; ++y) {
    const std::uint8_t* row = indices.data() + y * w;
    // Entry 0 adds 1, entry 1 adds 16, entry 2 adds 256 and entry 3 adds 4096. A row sum is at
    // most 3 x 4096 = 12288, which fits 16 bits.
    const auto code = [&](std::size_t x) { return static_cast<std::uint16_t>(1u << (4 * row[x])); };
    for (std::size_t x = 0; x < w; ++x) {
      rows[y * w + x] = static_cast<std::uint16_t>(code(x) + code(x == 0 ? 0 : x - 1) +
                                                   code(x + 1 == w ? x : x + 1));
    }
  }
  std::vector<LinearRgb> linear;
  for (const std::uint32_t rgb : palette) linear.push_back(LinearOf(rgb));
  struct Mix {
    bool known = false;
    EyeLab eye;
    Cielab lab;
  };
  // One slot for each 16-bit key, 65536 in all, filled only when a mix first occurs. Raising
  // kCountedColours multiplies this table by 16 per colour and overflows the 16-bit row sums.
  std::vector<Mix> mixes(std::size_t{1} << (4 * kCountedColours));
  double sum = 0;
  for (std::size_t y = 0; y < h; ++y) {
    const std::uint16_t* above = rows.data() + (y == 0 ? 0 : y - 1) * w;
    const std::uint16_t* here = rows.data() + y * w;
    const std::uint16_t* below = rows.data() + (y + 1 == h ? y : y + 1) * w;
    for (std::size_t x = 0; x < w; ++x) {
      // No count exceeds 9, so none carries into the next four bits. Five pixels of entry 0 and
      // four of entry 2 give 0x0405, whatever their arrangement.
      Mix& mix = mixes[std::size_t{above[x]} + here[x] + below[x]];
      if (!mix.known) {
        const std::size_t key = std::size_t{above[x]} + here[x] + below[x];
        LinearRgb c;
        for (std::size_t e = 0; e < linear.size(); ++e) {
          // Takes the entry's count back out of the key; for 0x0405 the shares are 5/9 and 4/9,
          // the same weights BlurredLinear would give.
          const auto share = static_cast<float>((key >> (4 * e)) & 15) / 9;
          c.r += share * linear[e].r;
          c.g += share * linear[e].g;
          c.b += share * linear[e].b;
        }
        mix.eye = EyeLabOfLinear(c);
        mix.lab = CielabOfLinear(c);
        mix.known = true;
      }
      sum += Between(y * w + x, mix.eye, mix.lab);
    }
  }
  return sum;
}

RgbImage HalfSize(const RgbImage& image) {
  RgbImage half;
  // Halves round down, so an odd last column or row is left out: 5 x 3 becomes 2 x 1.
  half.width = std::max(1, image.width / 2);
  half.height = std::max(1, image.height / 2);
  half.pixels.reserve(static_cast<std::size_t>(half.width) * static_cast<std::size_t>(half.height));
  for (int y = 0; y < half.height; ++y) {
    for (int x = 0; x < half.width; ++x) {
      LinearRgb sum;
      int n = 0;
      for (int dy = 0; dy < 2; ++dy) {
        for (int dx = 0; dx < 2; ++dx) {
          // The clamp matters for a side of one pixel, where the second sample would lie outside;
          // the same pixel is then counted twice and the mean stays right.
          const int sx = std::min(2 * x + dx, image.width - 1);
          const int sy = std::min(2 * y + dy, image.height - 1);
          const LinearRgb c = LinearOf(image.At(sx, sy));
          sum.r += c.r;
          sum.g += c.g;
          sum.b += c.b;
          ++n;
        }
      }
      const auto count = static_cast<float>(n);
      half.pixels.push_back(std::uint32_t{ComponentOfLinear(sum.r / count)} << 16 |
                            std::uint32_t{ComponentOfLinear(sum.g / count)} << 8 |
                            ComponentOfLinear(sum.b / count));
    }
  }
  return half;
}

}  // namespace vellamor
