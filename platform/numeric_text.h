// The numeric value of a typed text, as BASIC's VAL took it.
#pragma once

#include <string_view>

namespace vellamor {

// The value of the number at the start of text (leading blanks, a sign, digits, a
// decimal point and digits, an exponent with E or D); 0 when the text does not begin
// with a number. Never returns an infinity or NaN.
double LeadingNumber(std::string_view text);

// LeadingNumber rounded half to even into -32768..32767; error 6 (overflow) outside.
int LeadingInteger(std::string_view text);

}  // namespace vellamor
