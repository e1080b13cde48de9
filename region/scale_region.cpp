// The factors are asked for first, over the picture as it is; then every cell of the
// region becomes a filled box from its scaled position (px, py) to
// (px + fx, py + fy), both included, drawn row by row: neighbouring boxes overlap by
// one pixel and the later box wins, and negative factors run the boxes leftwards or
// upwards. Boxes off the screen are clipped by the line service.
#include "region/scale_region.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <new>
#include <utility>
#include <vector>

#include "core/moments.h"
#include "core/picture_prompt.h"
#include "platform/errors.h"
#include "region/select_region.h"

namespace vellamor {
namespace {

// cells[i][j], the colour of pixel (x1 + i, y1 + j), for i in 0..w and j in 0..h.
class CellTable {
 public:
  CellTable(int w, int h) : rows_(static_cast<std::size_t>(h) + 1) {
    try {
      colours_.resize((static_cast<std::size_t>(w) + 1) * rows_);
    } catch (const std::bad_alloc&) {
      throw BasicError(error_code::kOutOfMemory);
    }
  }
  std::int16_t& At(int i, int j) {
    return colours_[static_cast<std::size_t>(i) * rows_ + static_cast<std::size_t>(j)];
  }

 private:
  std::size_t rows_;
  std::vector<std::int16_t> colours_;
};

// A typed factor as a single-precision real; beyond the single range it saturates.
float SingleFactor(double typed) {
  constexpr double kLargest = std::numeric_limits<float>::max();
  return static_cast<float>(std::clamp(typed, -kLargest, kLargest));
}

// px = start + index * factor in double precision, rounded half to even (and held
// within int range, far off the screen, when it would not fit).
int ScaledPosition(int start, int index, float factor) {
  return RoundHalfEven(static_cast<double>(start) + static_cast<double>(index) * factor);
}

// The box's far corner, px + factor as a single-precision real turned into a pixel.
int FarCorner(int position, float factor) {
  return RoundHalfEven(static_cast<double>(static_cast<float>(position) + factor));
}

}  // namespace

void ScaleArea(Editor& editor, const Region& region) {
  EditorState& s = editor.state;
  GraphicsServices& gfx = editor.gfx;
  const auto [x1, y1, x2, y2] = region;
  if (x1 < 0 || y1 < 0 || x1 > x2 || y1 > y2 || x2 > s.MaxX() || y2 > s.MaxY()) {
    throw BasicError(error_code::kIllegalFunctionCall);
  }
  const int w = x2 - x1;
  const int h = y2 - y1;
  CellTable cells(w, h);
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) {
      cells.At(x - x1, y - y1) = static_cast<std::int16_t>(gfx.ReadPixel(x, y));
    }
  }

  // "Dialation" is the program's own spelling.
  const MomentScope moment(
      s.moment, TypingMoment("Scale: type the factor across (1 keeps the width), Enter takes it"));
  const auto [fx, fy] = AskOverPicture(editor, [&s](ConsoleServices& con) {
    const float x = SingleFactor(con.PromptReal("X Dialation Factor:"));
    s.moment.line = "Scale: type the factor down (1 keeps the height), Enter takes it";
    const float y = SingleFactor(con.PromptReal("Y Dialation Factor:"));
    return std::pair{x, y};
  });
  gfx.Line(x1, y1, x2, y2, 0, LineKind::kFilledBox);

  for (int j = 0; j <= h; ++j) {
    const int py = ScaledPosition(y1, j, fy);
    const int farY = FarCorner(py, fy);
    for (int i = 0; i <= w; ++i) {
      const int px = ScaledPosition(x1, i, fx);
      gfx.Line(px, py, FarCorner(px, fx), farY, cells.At(i, j), LineKind::kFilledBox);
    }
  }
}

void ScaleRegion(Editor& editor) {
  const Selection selection = SelectRegion(editor);
  if (selection.Cancelled()) return;
  ScaleArea(editor, selection.region);
}

}  // namespace vellamor
