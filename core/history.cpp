/*
 * Keeps the undo and redo steps of the picture and its palette. The history holds its own copy of
 * the present picture without the cursor; each note compares the screen with it, row by row, and
 * stores the changed rows as an XOR delta, packed with LZ4 when that is smaller. The same delta
 * leads both back and forward, while colours are stored as before and after. position_ counts the
 * steps now in effect: those below it can be undone, those from it on redone.
 */
#include "core/history.h"

#include <lz4.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "platform/errors.h"
#include "platform/graphics_services.h"

namespace vellamor {

namespace {

// out = a XOR b over n bytes, eight at a time.
void XorBytes(const std::uint8_t* a, const std::uint8_t* b, std::uint8_t* out, std::size_t n) {
  // memcpy reads the words without needing alignment. Each word is read before it is written, so
  // out may be the same buffer as a, as Apply uses it.
  std::size_t x = 0;
  for (; x + 8 <= n; x += 8) {
    std::uint64_t u = 0;
    std::uint64_t v = 0;
    std::memcpy(&u, a + x, 8);
    std::memcpy(&v, b + x, 8);
    u ^= v;
    std::memcpy(out + x, &u, 8);
  }
  for (; x < n; ++x) out[x] = a[x] ^ b[x];
}

}  // namespace

// Counts reserved capacity, not just used size. Push adds this figure and later subtracts it
// again, so a stored step must not change, or stepBytes_ would drift.
std::size_t History::Step::Bytes() const {
  std::size_t bytes = sizeof(Step) + rows.capacity() * sizeof(std::uint32_t) + delta.capacity();
  for (const std::optional<HistoryColours>* colours : {&coloursBefore, &coloursAfter}) {
    if (*colours) {
      bytes += (*colours)->paletteValues.capacity() * sizeof(std::int32_t) +
               (*colours)->rgbValues.capacity() * sizeof(Rgb6);
    }
  }
  return bytes;
}

// Compared as bytes: a colour's three components are its three bytes.
static_assert(sizeof(Rgb6) == 3);

namespace {

// memcmp, which must not be given a null pointer even for no bytes.
bool SameBytes(const void* a, const void* b, std::size_t size) {
  return size == 0 || std::memcmp(a, b, size) == 0;
}

}  // namespace

bool HistoryColoursView::Same(const HistoryColours& colours) const {
  return paletteValues.size() == colours.paletteValues.size() &&
         rgbValues.size() == colours.rgbValues.size() &&
         SameBytes(paletteValues.data(), colours.paletteValues.data(),
                   paletteValues.size_bytes()) &&
         SameBytes(rgbValues.data(), colours.rgbValues.data(), rgbValues.size_bytes());
}

void History::Start(const AdapterState& screen, const HistoryCursor& cursor,
                    HistoryColoursView colours) {
  steps_.clear();
  position_ = 0;
  stepBytes_ = 0;
  started_ = false;
  const ModeGeometry& g = screen.geometry;
  // An unsuitable screen leaves started_ false, and the next Note tries to start again.
  if (!g.graphics || g.width <= 0 || g.height <= 0 ||
      screen.pixels.size() != static_cast<std::size_t>(g.width) * g.height) {
    return;
  }
  width_ = g.width;
  height_ = g.height;
  picture_.assign(screen.pixels.size(), 0);
  colours_ = colours.Copy();
  Compare(screen, cursor, /*everyRow=*/true, colours);  // fills the present; no step yet
  started_ = true;
}

bool History::Note(const AdapterState& screen, const HistoryCursor& cursor,
                   HistoryColoursView colours) {
  const ModeGeometry& g = screen.geometry;
  // A screen of another size cannot be compared with the stored picture, so the history begins
  // afresh and its steps are dropped.
  if (!started_ || !g.graphics || g.width != width_ || g.height != height_ ||
      screen.pixels.size() != picture_.size()) {
    Start(screen, cursor, colours);
    return false;
  }
  const bool tracked = screen.rowSerials.size() == static_cast<std::size_t>(height_);
  // Row serials are trusted only when there is one for each row and the frame serial has not
  // fallen below the last one seen; otherwise every row is compared.
  return Compare(screen, cursor, !tracked || screen.frameSerial < seen_, colours);
}

bool History::NoteWhole(const AdapterState& picture, HistoryColoursView colours) {
  const ModeGeometry& g = picture.geometry;
  if (!started_ || !g.graphics || g.width != width_ || g.height != height_ ||
      picture.pixels.size() != picture_.size()) {
    return false;
  }
  const std::uint64_t seen = seen_;
  const bool added = Compare(picture, HistoryCursor{}, /*everyRow=*/true, colours);
  seen_ = seen;  // the serials of another adapter say nothing of the screen's
  return added;
}

// Works out which bits the cursor flips in each pixel, and keeps the result until the mode or the
// cursor's bytes change. The image must not be null; Compare checks that first.
void History::CursorMask(const AdapterState& screen, const HistoryCursor& cursor) {
  if (maskMode_ == screen.mode && cursorBytes_ == cursor.image->bytes) return;
  maskMode_ = screen.mode;
  cursorBytes_ = cursor.image->bytes;
  // Emptied before the early returns, so a cursor that cannot be drawn leaves a mask height of 0,
  // which Compare takes as no cursor.
  maskWidth_ = maskHeight_ = 0;
  mask_.clear();
  const std::optional<BlockExtent> extent = BlockImageExtent(cursor.image->bytes, screen.geometry);
  if (!extent || extent->width > width_ || extent->height > height_) return;
  // The cursor put with XOR on a screen of attribute 0 leaves its XOR as attributes.
  AdapterState blank;
  blank.mode = screen.mode;
  blank.geometry = screen.geometry;
  blank.pixels.assign(picture_.size(), 0);
  try {
    GraphicsServices(blank).Put(0, 0, *cursor.image, PutAction::kXor);
  } catch (const BasicError&) {
    return;
  }
  maskWidth_ = extent->width;
  maskHeight_ = extent->height;
  mask_.resize(static_cast<std::size_t>(maskWidth_) * maskHeight_);
  for (int y = 0; y < maskHeight_; ++y) {
    // Rows are width_ apart on the blank screen but only maskWidth_ apart in the mask.
    std::memcpy(&mask_[static_cast<std::size_t>(y) * maskWidth_],
                &blank.pixels[static_cast<std::size_t>(y) * width_], maskWidth_);
  }
}

// Brings picture_ and colours_ up to the given screen and pushes a step for the difference.
// Returns true only when a step was added; during Start it fills the picture without one.
bool History::Compare(const AdapterState& screen, const HistoryCursor& cursor, bool everyRow,
                      HistoryColoursView colours) {
  const auto width = static_cast<std::size_t>(width_);
  // This empty range matches no row when there is no cursor to remove.
  int cursorTop = height_;
  int cursorBottom = -1;
  if (cursor.image != nullptr) {
    CursorMask(screen, cursor);
    if (maskHeight_ > 0) {
      cursorTop = cursor.y;
      cursorBottom = cursor.y + maskHeight_ - 1;
    }
  }
  changedRows_.clear();
  delta_.clear();
  row_.resize(width);
  for (int y = 0; y < height_; ++y) {
    const auto at = static_cast<std::size_t>(y);
    // With seen_ at 40, a row of serial 38 is skipped and one of 41 is compared.
    if (!everyRow && screen.rowSerials[at] <= seen_) continue;
    const std::uint8_t* source = screen.pixels.data() + at * width;
    if (y >= cursorTop && y <= cursorBottom) {
      std::memcpy(row_.data(), source, width);
      const std::uint8_t* mask = &mask_[static_cast<std::size_t>(y - cursorTop) * maskWidth_];
      // Clips the mask to the screen: a mask 8 wide at x = -3 touches columns 0 to 4, using mask
      // columns 3 to 7. XOR with the mask a second time takes the shown cursor off the copied row.
      for (int x = std::max(cursor.x, 0); x < std::min(cursor.x + maskWidth_, width_); ++x) {
        row_[static_cast<std::size_t>(x)] ^= mask[x - cursor.x];
      }
      source = row_.data();
    }
    std::uint8_t* present = picture_.data() + at * width;
    if (std::memcmp(source, present, width) == 0) continue;
    changedRows_.push_back(static_cast<std::uint32_t>(y));
    const std::size_t start = delta_.size();
    delta_.resize(start + width);
    // The delta must be taken before the present row is overwritten. A pixel going from 5 to 9
    // stores 12, and 9 XOR 12 is 5 again.
    XorBytes(source, present, delta_.data() + start, width);
    std::memcpy(present, source, width);
  }
  seen_ = screen.frameSerial;
  const bool coloursChanged = !colours.Same(colours_);
  if (changedRows_.empty() && !coloursChanged) return false;
  if (!started_) return false;

  Step step;
  step.rows = changedRows_;
  if (!delta_.empty()) {
    const int size = static_cast<int>(delta_.size());
    packed_.resize(static_cast<std::size_t>(LZ4_compressBound(size)));
    const int packedSize = LZ4_compress_default(reinterpret_cast<const char*>(delta_.data()),
                                                reinterpret_cast<char*>(packed_.data()), size,
                                                static_cast<int>(packed_.size()));
    // LZ4 returns 0 on failure; then, or when packing saves nothing, the plain delta is kept.
    if (packedSize > 0 && packedSize < size) {
      step.delta.assign(packed_.begin(), packed_.begin() + packedSize);
      step.packed = true;
    } else {
      step.delta = delta_;
    }
  }
  if (coloursChanged) {
    // The old colours are saved before colours_ takes the new ones.
    step.coloursBefore = colours_;
    step.coloursAfter = colours.Copy();
    colours_ = *step.coloursAfter;
  }
  Push(std::move(step));
  return true;
}

void History::Push(Step step) {
  // A new step ends the redo branch: with 5 steps and position_ 3, two are dropped, and the new
  // one makes both figures 4.
  while (steps_.size() > position_) {
    stepBytes_ -= steps_.back().Bytes();
    steps_.pop_back();
  }
  stepBytes_ += step.Bytes();
  steps_.push_back(std::move(step));
  ++position_;
  // The oldest steps go first, but the newest stays even if it alone exceeds kMostBytes. position_
  // moves down with each removal to keep pointing at the same place.
  while (steps_.size() > 1 && (steps_.size() > kMostSteps || stepBytes_ > kMostBytes)) {
    stepBytes_ -= steps_.front().Bytes();
    steps_.pop_front();
    --position_;
  }
}

// Flips the step's rows in picture_, in either direction. A packed delta is unpacked into delta_,
// the scratch buffer that Compare also uses.
void History::Apply(const Step& step) {
  const auto width = static_cast<std::size_t>(width_);
  const std::size_t size = step.rows.size() * width;
  const std::uint8_t* delta = step.delta.data();
  if (step.packed) {
    delta_.resize(size);
    const int unpacked = LZ4_decompress_safe(
        reinterpret_cast<const char*>(step.delta.data()), reinterpret_cast<char*>(delta_.data()),
        static_cast<int>(step.delta.size()), static_cast<int>(size));
    // Checked before any row is touched, so a damaged step leaves picture_, colours_ and position_
    // unchanged.
    if (unpacked != static_cast<int>(size)) throw std::logic_error("history step damaged");
    delta = delta_.data();
  }
  for (std::size_t i = 0; i < step.rows.size(); ++i) {
    std::uint8_t* present = picture_.data() + step.rows[i] * width;
    XorBytes(present, delta + i * width, present, width);
  }
}

// Undoes the step just below position_ in the stored picture and colours; it does not draw on the
// screen. Returns false when nothing is left to undo.
bool History::Back() {
  if (position_ == 0) return false;
  const Step& step = steps_[position_ - 1];
  Apply(step);
  if (step.coloursBefore) colours_ = *step.coloursBefore;
  --position_;
  return true;
}

bool History::Forward() {
  if (position_ == steps_.size()) return false;
  // After Back, position_ indexes the step just undone, so this is the one to redo.
  const Step& step = steps_[position_];
  Apply(step);
  if (step.coloursAfter) colours_ = *step.coloursAfter;
  ++position_;
  return true;
}

}  // namespace vellamor
