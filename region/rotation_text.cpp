#include "region/rotation_text.h"

#include <charconv>

#include "platform/errors.h"

namespace vellamor {
namespace {

void AppendNumber(std::string& text, int value) {
  char digits[12];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  text.append(digits, result.ptr);
}

}  // namespace

std::string EncodeRegionRuns(const GraphicsServices& gfx, const Region& region) {
  const auto [x1, y1, x2, y2] = region;
  if (x1 < 0 || y1 < 0 || x1 > x2 || y1 > y2 || x2 >= gfx.Width() || y2 >= gfx.Height()) {
    throw BasicError(error_code::kIllegalFunctionCall);
  }
  constexpr std::size_t kLongestRuns = kMaxStringLength - kTurnPrefix.size();
  std::string text = "bm-";
  AppendNumber(text, (x2 - x1) / 2);
  text += ",-";
  AppendNumber(text, (y2 - y1) / 2);
  for (int y = y1; y <= y2; ++y) {
    if (x1 == x2) {
      // The run test below would stop only at x2, which a run starting there has
      // already passed: one dot keeps the row, and the pen, inside the rectangle.
      text += 'c';
      AppendNumber(text, gfx.ReadPixel(x1, y));
      text += "r0";
    } else {
      int x = x1;
      while (true) {
        const int runColour = gfx.ReadPixel(x, y);
        text += 'c';
        AppendNumber(text, runColour);
        text += 'r';
        int runLength = 0;
        do {
          ++x;
          ++runLength;
        } while (x != x2 && gfx.ReadPixel(x, y) == runColour);
        --x;
        AppendNumber(text, runLength);
        if (x == x2 - 1) break;
        // The next run starts on the first pixel of another colour, never past x2 - 1.
        ++x;
      }
    }
    text += "bm-";
    AppendNumber(text, x2 - x1);
    text += ",+1";
    if (text.size() > kLongestRuns) throw BasicError(error_code::kOutOfStringSpace);
  }
  return text;
}

}  // namespace vellamor
