/*
 * Copies the characters that form a number from the front of a text into a clean string for
 * strtod, then checks the result. LeadingInteger rounds that value and holds it to 16 bits.
 */
#include "platform/numeric_text.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/errors.h"
#include "platform/graphics_services.h"

namespace vellamor {

double LeadingNumber(std::string_view text) {
  std::size_t i = 0;
  auto digit = [&](std::size_t k) {
    return k < text.size() && std::isdigit(static_cast<unsigned char>(text[k]));
  };
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  std::string number;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) number += text[i++];
  bool anyDigit = false;
  while (digit(i)) {
    number += text[i++];
    anyDigit = true;
  }
  if (i < text.size() && text[i] == '.') {
    number += text[i++];
    while (digit(i)) {
      number += text[i++];
      anyDigit = true;
    }
  }
  // A lone sign or point ends here.
  if (!anyDigit) return 0.0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
    std::size_t k = i + 1;
    // strtod knows no D exponent, so "1D3" is passed on as "1e3".
    std::string exponent = "e";
    if (k < text.size() && (text[k] == '+' || text[k] == '-')) exponent += text[k++];
    // Without digits the exponent is dropped: "2E+" gives 2.
    if (digit(k)) {
      while (digit(k)) exponent += text[k++];
      number += exponent;
    }
  }
  double value = std::strtod(number.c_str(), nullptr);
  if (!std::isfinite(value)) throw BasicError(error_code::kOverflow);
  return value;
}

int LeadingInteger(std::string_view text) {
  double value = LeadingNumber(text);
  // Checked before rounding so that the value fits an int. 32767.5 passes here, rounds to 32768
  // and is refused below; -32768.5 rounds to -32768 and is kept.
  if (value < -32768.5 || value > 32767.5) throw BasicError(error_code::kOverflow);
  int rounded = RoundHalfEven(value);
  if (rounded < -32768 || rounded > 32767) throw BasicError(error_code::kOverflow);
  return rounded;
}

}  // namespace vellamor
