// GraphicsServices: the emulated adapter and its drawing library.
//
// Every drawing operation changes adapter memory only (AdapterState); a backend
// turns it into RGB when the console presents at a key poll or wait. Failures
// throw BasicError: 5 for an illegal function call (a bad mode, a put that does
// not fit, a malformed drawing text), 14 for a drawing text over kMaxStringLength.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/adapter_state.h"
#include "platform/block_image.h"
#include "platform/rounding.h"  // the operations round real coordinates with it

namespace vellamor {

// The longest string the services hold (drawing texts, typed lines). A whole-screen
// rotation text of the 320 x 200 x 256 mode (at most about 390,000 characters) fits.
inline constexpr std::size_t kMaxStringLength = 524288;

enum class LineKind { kSegment, kOutlineBox, kFilledBox };
enum class PutAction { kReplace, kXor };

// Attribute argument meaning "the text foreground colour" (a line drawn without a colour).
inline constexpr int kForegroundAttribute = -1;

// A named integer that a drawing text can reference as "=name;".
struct DrawVariable {
  std::string_view name;
  int value = 0;
};

class GraphicsServices {
 public:
  explicit GraphicsServices(AdapterState& adapter) : adapter_(adapter) {}

  AdapterState& Adapter() { return adapter_; }
  const AdapterState& Adapter() const { return adapter_; }
  int Width() const { return adapter_.geometry.width; }
  int Height() const { return adapter_.geometry.height; }
  int Mode() const { return adapter_.mode; }

  // Switches to mode 0, 1, 2, 7, 8, 9 or 13: screen and text cleared, palette at the
  // mode's defaults, pen at the centre; DRAW's scale and turn angle stay. Other numbers: error 5.
  void SetMode(int mode);
  // Every attribute shows its default colour again (palette registers and DAC).
  void ResetPalette();
  // Attribute -> PaletteValue, as the mode's paletteMeaning says: a colour number 0..15
  // (an EGA value 0..63 in modes 0 and 9), or in mode 13 red + 256 * green + 65536 * blue
  // with components 0..63, written to the DAC. Out of range: error 5.
  void SetPalette(int attribute, std::int32_t value);
  // Loads the 256 DAC entries from 768 bytes of red, green, blue (6 bits each).
  void LoadColourRegisters(std::span<const std::uint8_t> table);

  // Pixels. Setting outside the screen is ignored; reading outside returns -1.
  // Real coordinates are rounded to the nearest pixel, halves to even. Setting moves
  // the pen there; reading leaves it where it was.
  void SetPixel(int x, int y, int attribute);
  void SetPixel(double x, double y, int attribute);
  int ReadPixel(int x, int y) const;
  int ReadPixel(double x, double y) const;

  // Segment or box between two corners in any order, both ends included; clipped to
  // the screen. kForegroundAttribute draws in the text foreground colour. Pen -> (x2, y2).
  void Line(int x1, int y1, int x2, int y2, int attribute, LineKind kind = LineKind::kSegment);

  // Ellipse outline around (cx, cy). radius is the vertical semi-axis when aspect > 1,
  // else the horizontal one; the other is radius / aspect or radius * aspect. A zero
  // semi-axis draws a line. Pen -> centre.
  void Ellipse(double cx, double cy, double radius, double aspect, int attribute);

  // Boundary fill from (x, y) with fillAttribute up to pixels of borderAttribute; it
  // does not spread through a run of a row that already has the fill colour (see
  // fill.cpp). A start on the border colour or off the screen changes nothing.
  // Pen -> (x, y).
  void Fill(int x, int y, int fillAttribute, int borderAttribute);

  // Captures the rectangle (corners in any order, both included) into the buffer.
  // Error 5 when the rectangle leaves the screen or does not fit the buffer.
  // Pen -> (x2, y2) as given.
  void Capture(int x1, int y1, int x2, int y2, BlockImage& buffer);
  // The whole graphics screen's attributes, a byte a pixel, as a capture of the whole
  // screen holds them but unpacked, for the undo snapshot; pen -> the bottom-right
  // corner, as after that capture.
  void CopyScreen(std::vector<std::uint8_t>& pixels);
  // Puts back what CopyScreen took, as a put of that capture at (0, 0) would; only the
  // rows that differ are written. Error 5 when pixels is not the screen's size.
  // Pen -> (0, 0).
  void RestoreScreen(std::span<const std::uint8_t> pixels);
  // Puts a captured image with its top-left corner at (x, y). Error 5 when the
  // header is damaged, the data would overrun the buffer, or the image leaves the screen.
  // Pen -> (x, y).
  void Put(int x, int y, const BlockImage& buffer, PutAction action);

  // Runs a text of the drawing language from the pen (see draw_language.cpp).
  void Draw(std::string_view text, std::span<const DrawVariable> variables = {});

  // The work of the drawing language, in units of about a pixel: a command costs
  // kDrawCommandWork, a segment its length (at most the screen's larger side), a fill
  // the screen's pixels. Every kAttendWork of it (a fraction of a millisecond) attend
  // is called, so that a window can take its events during long drawing (a close
  // thrown from there ends the drawing as it ends a key wait).
  void SetAttend(std::function<void()> attend) { attend_ = std::move(attend); }
  // Bounds the work that Draw may do from now on: past it, Draw raises
  // kTooMuchDrawing. std::nullopt lifts the bound.
  void LimitDrawWork(std::optional<std::uint64_t> work) { drawWorkLeft_ = work; }
  // Charges work to the drawing in progress (the interpreter does, before each step).
  void ChargeDrawWork(std::uint64_t work);

  // Text foreground attribute for lines and text drawn without a colour, clamped to
  // the mode's range.
  int ForegroundAttribute() const;

  // Marks the screen changed so that the next present shows it (any pixel may have).
  void Touch() { NoteAllPixels(adapter_); }

 private:
  AdapterState& adapter_;
  std::function<void()> attend_;
  std::uint64_t workSinceAttend_ = 0;
  std::optional<std::uint64_t> drawWorkLeft_;
};

// Bounds the drawing language's work while it lives, however the drawing ends.
class DrawWorkLimit {
 public:
  DrawWorkLimit(GraphicsServices& graphics, std::uint64_t work) : graphics_(graphics) {
    graphics_.LimitDrawWork(work);
  }
  ~DrawWorkLimit() { graphics_.LimitDrawWork(std::nullopt); }
  DrawWorkLimit(const DrawWorkLimit&) = delete;
  DrawWorkLimit& operator=(const DrawWorkLimit&) = delete;

 private:
  GraphicsServices& graphics_;
};

inline constexpr std::uint64_t kDrawCommandWork = 32;
inline constexpr std::uint64_t kAttendWork = std::uint64_t{1} << 18;

}  // namespace vellamor
