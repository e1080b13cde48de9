// The shortest decimal text of a number in fixed notation, as std::to_chars with
// std::chars_format::fixed writes it ("100", "0.5", "12.25"): the fewest digits that
// read back as the same double.
#pragma once

#include <string>

namespace vellamor {

// For a finite value not below zero. Throws BasicError (overflow) for one it cannot
// write.
std::string ShortestFixed(double value);

// The same text made from printf's digits: the fewest that read back the same,
// placed by their exponent (a whole number too long for them in full, as
// std::to_chars gives it). ShortestFixed is this where the C++ library has no
// std::to_chars for floating point (libc++ before 14, which emscripten has).
std::string ShortestFixedByPrintf(double value);

}  // namespace vellamor
