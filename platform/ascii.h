// ASCII letter case, as DOS names and the program's keys use it: only a..z fold;
// every other byte stays as it is.
#pragma once

#include <string>
#include <string_view>

namespace vellamor {

char UpperAscii(char c);
std::string UpperAscii(std::string_view text);
bool EqualIgnoringCase(std::string_view a, std::string_view b);

}  // namespace vellamor
