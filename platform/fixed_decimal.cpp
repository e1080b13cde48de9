/*
 * Produces decimal text without an exponent for a double, by one of two ways. The printf way finds
 * the digits by trial and then places the decimal point itself; the other leaves both to
 * std::to_chars. The preprocessor branch at the end decides which of them ShortestFixed uses.
 * Nothing is kept between calls, and a failure comes out as BasicError.
 */
#include "platform/fixed_decimal.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/errors.h"

namespace vellamor {

std::string ShortestFixedByPrintf(double value) {
  if (!std::isfinite(value) || value < 0) throw BasicError(error_code::kOverflow);
  std::array<char, 40> buffer{};
  int length = 0;
  // Seventeen significant digits tell any two doubles apart, so a match comes by then; 0.5 matches
  // at one digit.
  for (int digits = 1; digits <= 17; ++digits) {
    length = std::snprintf(buffer.data(), buffer.size(), "%.*e", digits - 1, value);
    if (std::strtod(buffer.data(), nullptr) == value) break;
  }
  // d.ddde[+-]x, or de[+-]x for one digit
  const std::string_view written(buffer.data(), static_cast<std::size_t>(length));
  const std::size_t e = written.find('e');
  if (e == std::string_view::npos) throw BasicError(error_code::kOverflow);
  std::string digits(written.substr(0, 1));
  // Drops the point: 1.225e+01 has its e at index 5 and gives the digits 1225.
  if (e > 2) digits += written.substr(2, e - 2);
  const int exponent = std::atoi(buffer.data() + e + 1);
  if (value == 0) return "0";
  if (exponent < 0) {
    // 5e-03 needs two zeros after the point: 0.005.
    return "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  }
  const auto whole = static_cast<std::size_t>(exponent) + 1;
  if (digits.size() <= whole) {
    // Every text of the whole number is as long: std::to_chars takes the exact one.
    std::array<char, 320> integer{};
    const int count = std::snprintf(integer.data(), integer.size(), "%.0f", value);
    return {integer.data(), static_cast<std::size_t>(count)};
  }
  // 1225 with exponent 1 has two whole digits: 12.25.
  return digits.substr(0, whole) + "." + digits.substr(whole);
}

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000

std::string ShortestFixed(double value) {
  return ShortestFixedByPrintf(value);
}

#else

std::string ShortestFixed(double value) {
  std::array<char, 512> buffer{};
  const auto result =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed);
  if (result.ec != std::errc{}) throw BasicError(error_code::kOverflow);
  return {buffer.data(), result.ptr};
}

#endif

}  // namespace vellamor
