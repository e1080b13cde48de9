// Boundary fill.
//
// The fill works on runs: a run is a longest stretch of one row that holds no pixel
// of the border attribute. The run under the start is painted first. Every painted
// run is then followed: the rows above and below are scanned under it for the runs
// that touch it, and each of those is painted and followed in turn. A run whose
// painting changed no pixel, because it had the fill colour throughout, is not
// followed, as BASIC's PAINT does not queue it: a line of the fill colour across an
// area closes it like a border, while a wall of it that leaves other pixels in each
// row is painted over. The start's own run is followed in any case.
//
// No map of visited pixels is kept: the fill colour marks what is done, as scanning
// a painted run again changes nothing and so follows nothing. Every pending run has
// changed at least one pixel and a pixel changes only once, so the list of pending
// runs never holds more entries than the screen has pixels. A pending run keeps the
// span of the run it was found from (its parent), in the next row up or down: the
// row beyond it is scanned in full, the parent's row only where the run reaches past
// the parent, since under the parent that row is the parent itself, painted.
//
// Rows are handled a span at a time: memchr and memrchr find the next border pixel,
// a word-wide compare the next pixel that is not of a given colour, memset paints.
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/graphics_detail.h"
#include "platform/graphics_services.h"

namespace vellamor {

namespace {

static_assert(std::endian::native == std::endian::little,
              "the span scan finds the first differing byte in the low bits of a word");

// The index of the first of the n bytes at p that is not `value`, or n.
std::size_t FindOther(const std::uint8_t* p, std::size_t n, std::uint8_t value) {
  const std::uint64_t pattern = 0x0101010101010101ULL * value;
  std::size_t i = 0;
  for (; i + 32 <= n; i += 32) {
    std::uint64_t words[4];
    std::memcpy(words, p + i, sizeof words);
    if (((words[0] ^ pattern) | (words[1] ^ pattern) | (words[2] ^ pattern) |
         (words[3] ^ pattern)) != 0) {
      break;
    }
  }
  for (; i + 8 <= n; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, p + i, sizeof word);
    const std::uint64_t difference = word ^ pattern;
    if (difference != 0) return i + static_cast<std::size_t>(std::countr_zero(difference)) / 8;
  }
  for (; i < n; ++i) {
    if (p[i] != value) return i;
  }
  return n;
}

// A run to follow: row y, columns left..right, found from the run parentLeft..
// parentRight of row y - direction (direction 0: the start's run, no parent).
struct PendingRun {
  int y;
  int left;
  int right;
  int parentLeft;
  int parentRight;
  int direction;
};

class SpanFill {
 public:
  SpanFill(std::uint8_t* pixels, int width, int height, std::uint8_t fill, std::uint8_t border)
      : pixels_(pixels), width_(width), height_(height), fill_(fill), border_(border) {}

  void From(int x, int y) {
    std::uint8_t* row = Row(y);
    const int left = RunLeft(row, x);
    const int right = RunRight(row, x);
    Paint(row, left, right);
    pending_.push_back({y, left, right, 0, -1, 0});
    while (!pending_.empty()) {
      const PendingRun run = pending_.back();
      pending_.pop_back();
      if (run.direction == 0) {
        Scan(run.y - 1, run.left, run.right, run, -1);
        Scan(run.y + 1, run.left, run.right, run, 1);
        continue;
      }
      Scan(run.y + run.direction, run.left, run.right, run, run.direction);
      const int back = run.y - run.direction;
      Scan(back, run.left, run.parentLeft - 1, run, -run.direction);
      Scan(back, run.parentRight + 1, run.right, run, -run.direction);
    }
  }

 private:
  std::uint8_t* Row(int y) const { return pixels_ + static_cast<std::size_t>(y) * width_; }

  // The first column of the run through column x (not a border pixel).
  int RunLeft(const std::uint8_t* row, int x) const {
    if (x == 0 || row[x - 1] == border_) return x;  // most runs end at once
    const void* border = memrchr(row, border_, static_cast<std::size_t>(x - 1));
    return border == nullptr ? 0
                             : static_cast<int>(static_cast<const std::uint8_t*>(border) - row) + 1;
  }

  // The last column of the run through column x (not a border pixel).
  int RunRight(const std::uint8_t* row, int x) const {
    if (x == width_ - 1 || row[x + 1] == border_) return x;
    const void* border =
        std::memchr(row + x + 2, border_, static_cast<std::size_t>(width_ - x - 2));
    return border == nullptr ? width_ - 1
                             : static_cast<int>(static_cast<const std::uint8_t*>(border) - row) - 1;
  }

  // Paints columns left..right; tells whether any pixel changed.
  bool Paint(std::uint8_t* row, int left, int right) const {
    if (left == right) {
      if (row[left] == fill_) return false;
      row[left] = fill_;
      return true;
    }
    const auto length = static_cast<std::size_t>(right - left + 1);
    const std::size_t first = FindOther(row + left, length, fill_);
    if (first == length) return false;
    std::memset(row + left + first, fill_, length - first);
    return true;
  }

  // Paints the runs of row y that touch columns from..to and queues those that
  // changed, found from `parent` going `direction`.
  void Scan(int y, int from, int to, const PendingRun& parent, int direction) {
    if (y < 0 || y >= height_ || from > to) return;
    std::uint8_t* row = Row(y);
    int x = from;
    while (x <= to) {
      if (row[x] == border_) {
        x += static_cast<int>(FindOther(row + x, static_cast<std::size_t>(to - x + 1), border_));
        if (x > to) return;
      }
      const int left = RunLeft(row, x);  // only a run through `from` can reach past it
      const int right = RunRight(row, x);
      if (Paint(row, left, right)) {
        pending_.push_back({y, left, right, parent.left, parent.right, direction});
      }
      x = right + 2;  // past the border pixel (or the edge) that ends the run
    }
  }

  std::uint8_t* pixels_;
  int width_;
  int height_;
  std::uint8_t fill_;
  std::uint8_t border_;
  std::vector<PendingRun> pending_;
};

}  // namespace

void GraphicsServices::Fill(int x, int y, int fillAttribute, int borderAttribute) {
  graphics_detail::RequireGraphics(adapter_);
  const std::uint8_t fill = graphics_detail::ResolveAttribute(adapter_, fillAttribute);
  const std::uint8_t border = graphics_detail::ResolveAttribute(adapter_, borderAttribute);
  adapter_.penX = x;
  adapter_.penY = y;
  adapter_.penColour = fill;
  const int width = Width();
  const int height = Height();
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  std::uint8_t* pixels = adapter_.pixels.data();
  if (pixels[static_cast<std::size_t>(y) * width + x] == border) return;
  Touch();
  SpanFill(pixels, width, height, fill, border).From(x, y);
}

}  // namespace vellamor
