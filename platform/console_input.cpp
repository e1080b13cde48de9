// The console's keyboard, prompts, speaker and random numbers.
//
// Every key poll and wait first lets the backend present the screen, so drawing
// shows only when the program looks for a key. A prompt prints its text, then
// edits one line on the screen: printable characters are echoed and kept (up to
// 255), Backspace takes back the last one and blanks it, Enter ends the line.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/console_services.h"
#include "platform/errors.h"
#include "platform/numeric_text.h"

namespace vellamor {
namespace {

constexpr std::size_t kMaxTypedLength = 255;
constexpr char kBackspace = 8;
constexpr char kEnter = 13;

constexpr double kLowestFrequencyHz = 37;
constexpr double kHighestFrequencyHz = 32767;
constexpr double kLongestToneTicks = 65535;

bool IsPrintable(unsigned char c) {
  return (c >= 32 && c <= 126) || c >= 128;
}

}  // namespace

std::string ConsoleServices::PollKey() {
  backend_.Present(graphics_.Adapter());
  return backend_.PollKey();
}

std::string ConsoleServices::WaitKey() {
  backend_.Present(graphics_.Adapter());
  return backend_.WaitKey();
}

bool ConsoleServices::ShiftHeld() {
  return backend_.ShiftHeld();
}

std::string ConsoleServices::PromptLine(std::string_view prompt) {
  Print(prompt, LineEnd::kStay);
  std::string line;
  for (;;) {
    const std::string key = WaitKey();
    if (key.size() != 1) continue;  // extended keys
    const char c = key[0];
    if (c == kEnter) {
      Print("", LineEnd::kNewLine);
      return line;
    }
    if (c == kBackspace) {
      if (line.empty()) continue;
      line.pop_back();
      // The last character sits just before the cursor, or under it when it
      // filled the row's last column; on column 1 it ended the row above.
      const TextState& text = graphics_.Adapter().text;
      int row = text.row;
      int column = text.column;
      if (!text.wrapPending) {
        --column;
        if (column < 1) {
          column = Columns();
          row = std::max(row - 1, 1);
        }
      }
      Locate(row, column);
      Print(" ", LineEnd::kStay);
      Locate(row, column);
      continue;
    }
    if (IsPrintable(static_cast<unsigned char>(c)) && line.size() < kMaxTypedLength) {
      line += c;
      Print(key, LineEnd::kStay);
    }
  }
}

std::string ConsoleServices::PromptText(std::string_view prompt) {
  const std::string line = PromptLine(prompt);
  const std::size_t first = line.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  const std::size_t last = line.find_last_not_of(' ');
  return line.substr(first, last - first + 1);
}

int ConsoleServices::PromptInteger(std::string_view prompt) {
  return LeadingInteger(PromptLine(prompt));
}

double ConsoleServices::PromptReal(std::string_view prompt) {
  return LeadingNumber(PromptLine(prompt));
}

void ConsoleServices::Tone(double frequencyHz, double durationTicks) {
  // Written so that NaN fails too.
  if (!(frequencyHz >= kLowestFrequencyHz && frequencyHz <= kHighestFrequencyHz) ||
      !(durationTicks >= 0 && durationTicks <= kLongestToneTicks)) {
    throw BasicError(error_code::kIllegalFunctionCall);
  }
  backend_.Tone(frequencyHz, durationTicks);
}

void ConsoleServices::Bell() {
  backend_.Bell();
}

double ConsoleServices::Random() {
  // xorshift64*: a fixed start, so every run draws the same sequence.
  std::uint64_t x = randomState_;
  x ^= x >> 12;
  x ^= x << 25;
  x ^= x >> 27;
  randomState_ = x;
  const std::uint64_t mixed = x * 0x2545F4914F6CDD1DULL;
  return static_cast<double>(mixed >> 11) * 0x1.0p-53;
}

}  // namespace vellamor
