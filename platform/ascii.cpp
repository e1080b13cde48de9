/*
 * Folds case byte by byte; the string copy and the comparison both rely on the single-character
 * form.
 */
#include "platform/ascii.h"

#include <algorithm>

namespace vellamor {

char UpperAscii(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string UpperAscii(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = UpperAscii(c);
  return upper;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  // Sizes are compared first because std::equal reads as many characters of b as a has.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return UpperAscii(x) == UpperAscii(y);
         });
}

}  // namespace vellamor
