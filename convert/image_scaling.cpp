/*
 * Shrinks an RGB image to a mode's screen by averaging areas, and enlarges an indexed picture by
 * repeating its cells. Spans works out for one axis which source cells each output cell covers,
 * and Weight gives the share of a single cell. FitToScreen takes one set of spans for columns and
 * one for rows, sums in linear light and copies the result to the middle of a black screen.
 * EnlargePicture uses none of this: its values are palette indices, which cannot be blended.
 */
#include "convert/image_scaling.h"

#include <algorithm>
#include <cmath>

#include "convert/colour_science.h"

namespace vellamor {
namespace {

// How one output coordinate covers the source: source cells first..last, with the
// fraction of the first and last cell inside.
struct Span {
  int first = 0;
  int last = 0;
  double firstPart = 1;
  double lastPart = 1;
};

// Neighbouring spans share a cell that the border between them cuts. From 5 cells to 2 the step is
// 2.5: the first span is cells 0..2 with a lastPart of 0.5, the second cells 2..4 with a firstPart
// of 0.5. targetSize must be above 0.
std::vector<Span> Spans(int sourceSize, int targetSize) {
  std::vector<Span> spans(static_cast<std::size_t>(targetSize));
  const double step = static_cast<double>(sourceSize) / targetSize;
  for (int t = 0; t < targetSize; ++t) {
    const double from = t * step;
    const double to = std::min<double>(sourceSize, (t + 1) * step);
    Span& s = spans[static_cast<std::size_t>(t)];
    s.first = static_cast<int>(std::floor(from));
    // An end exactly on a cell border leaves out the cell after it, hence the - 1; the max keeps
    // at least one cell in the span.
    s.last = std::max(s.first, static_cast<int>(std::ceil(to)) - 1);
    s.firstPart = std::min(to, s.first + 1.0) - from;
    s.lastPart = s.last == s.first ? s.firstPart : to - s.last;
  }
  return spans;
}

double Weight(const Span& s, int cell) {
  if (cell == s.first) return s.firstPart;
  if (cell == s.last) return s.lastPart;
  return 1;
}

}  // namespace

FittedImage FitToScreen(const RgbImage& image, const ModeTableRow& mode) {
  // A screen pixel is rowShape times as tall as it is wide on the 4:3 monitor.
  const double rowShape = (3.0 / mode.height) / (4.0 / mode.width);
  // The 1.0 forbids enlarging. For 640 x 480 on a 320 x 200 mode, rowShape is 1.2 and the screen
  // is 240 pixel widths tall, so both ratios are 0.5 and the result is 320 columns by 480 x 0.5 /
  // 1.2 = 200 rows.
  const double scale = std::min(
      {1.0, static_cast<double>(mode.width) / image.width, mode.height * rowShape / image.height});
  // A very thin image could round to 0, by which Spans would then divide, so each side stays at
  // least 1.
  const int width = std::clamp(static_cast<int>(std::lround(image.width * scale)), 1, mode.width);
  const int height =
      std::clamp(static_cast<int>(std::lround(image.height * scale / rowShape)), 1, mode.height);
  const std::vector<Span> columns = Spans(image.width, width);
  const std::vector<Span> rows = Spans(image.height, height);
  FittedImage fitted;
  RgbImage& out = fitted.content;
  out.width = width;
  out.height = height;
  out.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  std::vector<LinearRgb> line(static_cast<std::size_t>(image.width));
  for (int y = 0; y < height; ++y) {
    // The rows of this output row, averaged first.
    std::fill(line.begin(), line.end(), LinearRgb{});
    const Span& r = rows[static_cast<std::size_t>(y)];
    double rowWeight = 0;
    for (int sy = r.first; sy <= r.last && sy < image.height; ++sy) {
      const auto w = static_cast<float>(Weight(r, sy));
      rowWeight += w;
      for (int sx = 0; sx < image.width; ++sx) {
        const LinearRgb c = LinearOf(image.At(sx, sy));
        LinearRgb& into = line[static_cast<std::size_t>(sx)];
        into.r += w * c.r;
        into.g += w * c.g;
        into.b += w * c.b;
      }
    }
    for (int x = 0; x < width; ++x) {
      const Span& c = columns[static_cast<std::size_t>(x)];
      LinearRgb sum;
      double weight = 0;
      for (int sx = c.first; sx <= c.last && sx < image.width; ++sx) {
        const auto w = static_cast<float>(Weight(c, sx));
        weight += w;
        const LinearRgb& from = line[static_cast<std::size_t>(sx)];
        sum.r += w * from.r;
        sum.g += w * from.g;
        sum.b += w * from.b;
      }
      // Dividing by the weights really added, not by the ideal area, keeps the brightness right
      // despite rounding in the spans.
      const auto norm = static_cast<float>(1.0 / (weight * rowWeight));
      const std::uint32_t rgb = std::uint32_t{ComponentOfLinear(sum.r * norm)} << 16 |
                                std::uint32_t{ComponentOfLinear(sum.g * norm)} << 8 |
                                ComponentOfLinear(sum.b * norm);
      out.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                 static_cast<std::size_t>(x)] = rgb;
    }
  }
  // An odd pixel left over goes to the right, and below to the bottom.
  fitted.left = (mode.width - width) / 2;
  fitted.top = (mode.height - height) / 2;
  fitted.screen.width = mode.width;
  fitted.screen.height = mode.height;
  fitted.screen.pixels.assign(static_cast<std::size_t>(mode.width) * mode.height, 0);
  for (int y = 0; y < height; ++y) {
    std::copy_n(out.pixels.begin() + static_cast<std::ptrdiff_t>(y) * width, width,
                fitted.screen.pixels.begin() +
                    static_cast<std::ptrdiff_t>(fitted.top + y) * mode.width + fitted.left);
  }
  return fitted;
}

ScaledPicture EnlargePicture(std::span<const std::uint8_t> indices, int width, int height,
                             int scale, bool aspect) {
  ScaledPicture out;
  out.width = width * scale;
  // With aspect the height follows from the new width alone: 320 x 200 at scale 2 becomes 640 x
  // 480, and each source row is repeated two or three times.
  out.height = aspect ? static_cast<int>(std::lround(out.width * 3.0 / 4.0)) : height * scale;
  out.indices.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
  for (int y = 0; y < out.height; ++y) {
    // The source row under the centre of this row, as nearest-neighbour scaling takes it.
    const auto sourceY = static_cast<std::size_t>((2 * static_cast<std::int64_t>(y) + 1) * height /
                                                  (2 * static_cast<std::int64_t>(out.height)));
    const std::uint8_t* from = indices.data() + sourceY * static_cast<std::size_t>(width);
    std::uint8_t* to = out.indices.data() + static_cast<std::size_t>(y) * out.width;
    for (int x = 0; x < out.width; ++x) to[x] = from[x / scale];
  }
  return out;
}

}  // namespace vellamor
