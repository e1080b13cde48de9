/*
 * Rounds by floor and remainder, after settling NaN and out-of-range values that the integer cast
 * could not take.
 */
#include "platform/rounding.h"

#include <climits>
#include <cmath>

namespace vellamor {

int RoundHalfEven(double value) {
  if (std::isnan(value)) return 0;
  if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
  const double whole = std::floor(value);
  const double fraction = value - whole;  // exact for every double
  auto result = static_cast<long long>(whole);
  // For -2.5 the floor is -3, which is odd, so it becomes -2.
  if (fraction > 0.5 || (fraction == 0.5 && (result & 1) != 0)) ++result;
  return result > INT_MAX ? INT_MAX : static_cast<int>(result);
}

}  // namespace vellamor
