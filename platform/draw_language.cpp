// The drawing language (BASIC's DRAW).
//
// A text is read left to right and every command runs as soon as it is read, so a
// malformed text draws everything before the fault and then raises error 5.
//
//   U D L R E F G H [n]   move n steps (default 1; a sign is allowed) up, down, left,
//                         right or diagonally, drawing a line in the colour of C
//   M x,y                 line to the point (x, y); with a sign on x the move is
//                         relative, (x, y) steps from the pen
//   B, N                  prefixes of the next move: B moves without drawing, N
//                         returns the pen to where the move started
//   A n / TA n            turn angle n * 90 / n degrees (-360..360, counter-clockwise)
//   C n                   colour attribute, n >= 0; one above the mode's range draws as
//                         its highest attribute
//   S n                   scale, n / 4 pixels per step (1..255)
//   P fill,border         boundary fill at the pen, both 0..9999 and clamped as C's
//
// A number may be written "=name;", the value of one of the given variables. Digits
// beyond kLargestNumber are an error whatever the command. Blanks are skipped
// everywhere, even inside numbers, ';' separates commands, letters may be of either
// case. With C, A and TA a ';' right after the letter means 0.
//
// Steps are scaled to trunc(S * n / 4) pixels per command, then turned with the
// correction for the pixel aspect k = 3 W / 4 H that makes turned figures look the
// same size on a 4:3 screen: dx' = cos dx + sin dy k, dy' = cos dy - sin dx / k,
// each rounded, halves to even. Quarter turns use exact integer arithmetic, dx'
// truncated and dy' rounded, halves to even: both are symmetric, so a move and its
// reverse cancel (the rows of a turned region stay aligned).
// Absolute M is neither scaled nor turned. Lines include both ends, and the pen is
// left at the end of every move.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "platform/ascii.h"
#include "platform/errors.h"
#include "platform/graphics_detail.h"
#include "platform/graphics_services.h"

namespace vellamor {

namespace {

constexpr long long kLargestMove = 32767;
constexpr long long kSmallestMove = -32768;
constexpr long long kLargestPaint = 9999;
// The largest number the language reads: digit strings are cut short there, well
// before any range check could overflow.
constexpr long long kLargestNumber = 1'000'000'000;

[[noreturn]] void Illegal() {
  throw BasicError(error_code::kIllegalFunctionCall);
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// numerator / divisor (divisor > 0) to the nearest integer, halves to the even one.
long long RoundedDivide(long long numerator, long long divisor) {
  long long quotient = numerator / divisor;
  long long remainder = numerator % divisor;
  if (remainder < 0) {
    --quotient;
    remainder += divisor;
  }
  if (2 * remainder > divisor || (2 * remainder == divisor && quotient % 2 != 0)) ++quotient;
  return quotient;
}

class DrawInterpreter {
 public:
  DrawInterpreter(GraphicsServices& graphics, std::string_view text,
                  std::span<const DrawVariable> variables)
      : graphics_(graphics), adapter_(graphics.Adapter()), text_(text), variables_(variables) {}

  void Run() {
    while (true) {
      SkipBlanks();
      if (AtEnd()) return;
      graphics_.ChargeDrawWork(kDrawCommandWork);
      const char command = UpperAscii(text_[pos_++]);
      switch (command) {
        case ';':
          break;
        case 'U':
          MoveCommand(0, -1);
          break;
        case 'D':
          MoveCommand(0, 1);
          break;
        case 'L':
          MoveCommand(-1, 0);
          break;
        case 'R':
          MoveCommand(1, 0);
          break;
        case 'E':
          MoveCommand(1, -1);
          break;
        case 'F':
          MoveCommand(1, 1);
          break;
        case 'G':
          MoveCommand(-1, 1);
          break;
        case 'H':
          MoveCommand(-1, -1);
          break;
        case 'M':
          MoveToCommand();
          break;
        case 'B':
          blank_ = true;
          break;
        case 'N':
          returnAfter_ = true;
          break;
        case 'A':
          adapter_.drawAngle = static_cast<int>(90 * Ranged(OptionalBeforeSemicolon(), 0, 3));
          break;
        case 'T':
          SkipBlanks();
          if (AtEnd() || UpperAscii(text_[pos_]) != 'A') Illegal();
          ++pos_;
          adapter_.drawAngle = static_cast<int>(Ranged(OptionalBeforeSemicolon(), -360, 360));
          break;
        case 'C':
          adapter_.penColour = Colour(Ranged(OptionalBeforeSemicolon(), 0, kLargestNumber));
          break;
        case 'S':
          adapter_.drawScale = static_cast<int>(Ranged(RequiredValue(), 1, 255));
          break;
        case 'P':
          PaintCommand();
          break;
        default:
          Illegal();
      }
    }
  }

 private:
  bool AtEnd() const { return pos_ >= text_.size(); }

  void SkipBlanks() {
    while (!AtEnd() && text_[pos_] == ' ') ++pos_;
  }

  bool ValueFollows() {
    SkipBlanks();
    if (AtEnd()) return false;
    const char c = text_[pos_];
    return IsDigit(c) || c == '+' || c == '-' || c == '=';
  }

  static long long Ranged(long long value, long long low, long long high) {
    if (value < low || value > high) Illegal();
    return value;
  }

  // A colour number (>= 0, within kLargestNumber) as the mode draws it.
  int Colour(long long value) const {
    return ClampAttribute(adapter_.geometry, static_cast<int>(value));
  }

  // An optionally signed number or variable reference; hasSign tells whether a sign
  // was written.
  long long RequiredValue(bool* hasSign = nullptr) {
    SkipBlanks();
    long long sign = 1;
    bool signWritten = false;
    if (!AtEnd() && (text_[pos_] == '+' || text_[pos_] == '-')) {
      sign = text_[pos_] == '-' ? -1 : 1;
      signWritten = true;
      ++pos_;
      SkipBlanks();
    }
    if (hasSign != nullptr) *hasSign = signWritten;
    if (AtEnd()) Illegal();
    if (text_[pos_] == '=') {
      ++pos_;
      return sign * VariableValue();
    }
    if (!IsDigit(text_[pos_])) Illegal();
    long long value = 0;
    while (true) {
      SkipBlanks();
      if (AtEnd() || !IsDigit(text_[pos_])) break;
      value = value * 10 + (text_[pos_++] - '0');
      if (value > kLargestNumber) Illegal();
    }
    return sign * value;
  }

  // "name;" after the "=" of a reference.
  long long VariableValue() {
    const std::size_t end = text_.find(';', pos_);
    if (end == std::string_view::npos) Illegal();
    std::string_view name = text_.substr(pos_, end - pos_);
    pos_ = end + 1;
    while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    for (const DrawVariable& variable : variables_) {
      if (EqualIgnoringCase(variable.name, name)) return variable.value;
    }
    Illegal();
  }

  // C, A and TA take 0 when a ';' follows the letter directly.
  long long OptionalBeforeSemicolon() {
    SkipBlanks();
    if (!AtEnd() && text_[pos_] == ';') return 0;
    return RequiredValue();
  }

  void MoveCommand(int unitX, int unitY) {
    const long long steps = ValueFollows() ? RequiredValue() : 1;
    Ranged(steps, kSmallestMove, kLargestMove);
    MoveBy(unitX * steps, unitY * steps);
  }

  void MoveToCommand() {
    bool relative = false;
    const long long x = Ranged(RequiredValue(&relative), kSmallestMove, kLargestMove);
    SkipBlanks();
    if (AtEnd() || text_[pos_] != ',') Illegal();
    ++pos_;
    const long long y = Ranged(RequiredValue(), kSmallestMove, kLargestMove);
    if (relative) {
      MoveBy(x, y);
    } else {
      StepTo(x, y);
    }
  }

  void PaintCommand() {
    const int fill = Colour(Ranged(RequiredValue(), 0, kLargestPaint));
    SkipBlanks();
    if (AtEnd() || text_[pos_] != ',') Illegal();
    ++pos_;
    const int border = Colour(Ranged(RequiredValue(), 0, kLargestPaint));
    graphics_.ChargeDrawWork(static_cast<std::uint64_t>(adapter_.geometry.width) *
                             static_cast<std::uint64_t>(adapter_.geometry.height));
    graphics_.Fill(adapter_.penX, adapter_.penY, fill, border);
  }

  // A scaled and turned move of (stepsX, stepsY) steps.
  void MoveBy(long long stepsX, long long stepsY) {
    const long long dx = adapter_.drawScale * stepsX / 4;
    const long long dy = adapter_.drawScale * stepsY / 4;
    long long turnedX = dx;
    long long turnedY = dy;
    Turn(dx, dy, turnedX, turnedY);
    StepTo(adapter_.penX + turnedX, adapter_.penY + turnedY);
  }

  void Turn(long long dx, long long dy, long long& outX, long long& outY) const {
    const int angle = ((adapter_.drawAngle % 360) + 360) % 360;
    if (angle == 0) return;
    const long long w = adapter_.geometry.width;
    const long long h = adapter_.geometry.height;
    // k = 3w / 4h: dy * k = 3w dy / 4h and dx / k = 4h dx / 3w.
    switch (angle) {
      case 90:
        outX = 3 * w * dy / (4 * h);
        outY = -RoundedDivide(4 * h * dx, 3 * w);
        return;
      case 180:
        outX = -dx;
        outY = -dy;
        return;
      case 270:
        outX = -(3 * w * dy / (4 * h));
        outY = RoundedDivide(4 * h * dx, 3 * w);
        return;
      default:
        break;
    }
    const double radians = angle * (std::numbers::pi / 180.0);
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    const double k = 3.0 * static_cast<double>(w) / (4.0 * static_cast<double>(h));
    const auto fx = static_cast<double>(dx);
    const auto fy = static_cast<double>(dy);
    outX = RoundHalfEven(c * fx + s * fy * k);
    outY = RoundHalfEven(c * fy - s * fx / k);
  }

  void StepTo(long long x, long long y) {
    if (x < INT_MIN || x > INT_MAX || y < INT_MIN || y > INT_MAX) Illegal();
    const int startX = adapter_.penX;
    const int startY = adapter_.penY;
    if (!blank_) {
      // A segment walks its major axis, on the screen only.
      const long long length = std::max(std::llabs(x - startX), std::llabs(y - startY)) + 1;
      const long long side = std::max(adapter_.geometry.width, adapter_.geometry.height);
      graphics_.ChargeDrawWork(static_cast<std::uint64_t>(std::min(length, side)));
      graphics_.Line(startX, startY, static_cast<int>(x), static_cast<int>(y), adapter_.penColour);
    }
    if (returnAfter_) {
      adapter_.penX = startX;
      adapter_.penY = startY;
    } else {
      adapter_.penX = static_cast<int>(x);
      adapter_.penY = static_cast<int>(y);
    }
    blank_ = false;
    returnAfter_ = false;
  }

  GraphicsServices& graphics_;
  AdapterState& adapter_;
  std::string_view text_;
  std::span<const DrawVariable> variables_;
  std::size_t pos_ = 0;
  bool blank_ = false;
  bool returnAfter_ = false;
};

}  // namespace

void GraphicsServices::ChargeDrawWork(std::uint64_t work) {
  if (drawWorkLeft_) {
    if (*drawWorkLeft_ < work) {
      drawWorkLeft_ = 0;
      Touch();  // what was drawn before the bound shows
      throw BasicError(error_code::kTooMuchDrawing);
    }
    *drawWorkLeft_ -= work;
  }
  workSinceAttend_ += work;
  if (workSinceAttend_ >= kAttendWork && attend_) {
    workSinceAttend_ %= kAttendWork;
    Touch();  // a frame presented from there shows the drawing so far
    attend_();
  }
}

void GraphicsServices::Draw(std::string_view text, std::span<const DrawVariable> variables) {
  if (text.size() > kMaxStringLength) throw BasicError(error_code::kOutOfStringSpace);
  graphics_detail::RequireGraphics(adapter_);
  DrawInterpreter(*this, text, variables).Run();
  Touch();
}

}  // namespace vellamor
