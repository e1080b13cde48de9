// Text between the program and the host. The program's text is code page 437, as the
// keyboard gives it and the screen shows it; the host's names and text are UTF-8.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vellamor {

// The characters of UTF-8 text; a byte that is not part of well-formed UTF-8 gives
// U+FFFD, which code page 437 lacks.
std::u32string DecodeUtf8(std::string_view text);
// Appends the UTF-8 of a character (up to U+10FFFF).
void AppendUtf8(std::string& out, char32_t c);
// The text as well-formed UTF-8: its well-formed characters as they are, and U+FFFD
// for each byte that is not part of one.
std::string WellFormedUtf8(std::string_view text);
// The code page 437 byte that shows c (ASCII 32..126 as itself, or 128..255), or 0 when
// none does.
std::uint8_t Cp437ByteOf(char32_t c);

// A host name as the program shows it: ASCII as it is, every other UTF-8 character as
// its code page 437 byte, and "?" for a character that code page 437 lacks or for a
// byte that is not part of well-formed UTF-8.
std::string HostNameToText(std::string_view hostName);

// A name the program holds as the host stores it: ASCII as it is, bytes 128..255 as
// the UTF-8 of the character that code page 437 shows for them.
std::string TextToHostName(std::string_view text);

}  // namespace vellamor
