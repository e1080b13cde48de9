// Reals to integers, as the BASIC runtime rounds them.
#pragma once

namespace vellamor {

// Rounds to the nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
// Values past the int range give its nearest end; NaN gives 0.
int RoundHalfEven(double value);

}  // namespace vellamor
