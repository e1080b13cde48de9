/*
 * Converts text between UTF-8, code points and code page 437 bytes. DecodeOne does the checking of
 * multi-byte sequences, and its callers step over a single byte when it returns 0, so their loops
 * keep advancing on broken input. Host names are decoded and then looked up in the code page; the
 * other direction maps each byte to a code point and encodes it. ASCII passes unchanged both ways.
 */
#include "platform/code_page.h"

#include <cstdint>

#include "platform/fonts.h"

namespace vellamor {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char c) {
  return (c & 0xC0) == 0x80;
}

// Decodes the UTF-8 character that starts at text[i] (not ASCII) into c and returns
// its length in bytes, or 0 when the bytes there are not well-formed UTF-8.
std::size_t DecodeOne(std::string_view text, std::size_t i, char32_t& c) {
  const auto lead = static_cast<unsigned char>(text[i]);
  std::size_t length = 0;
  char32_t smallest = 0;
  // C0 and C1 could only begin overlong forms, and leads above F4 would exceed 0x10FFFF; these and
  // stray continuation bytes return 0.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    c = lead & 0x1Fu;
    smallest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    c = lead & 0x0Fu;
    smallest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    c = lead & 0x07u;
    smallest = 0x10000;
  } else {
    return 0;
  }
  // Callers pass i below the size, so the subtraction cannot wrap; a cut-off character is rejected
  // before any read past the end.
  if (text.size() - i < length) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[i + k]);
    if (!IsContinuation(next)) return 0;
    // Each byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
    c = (c << 6) | (next & 0x3Fu);
  }
  // Rejects overlong forms (E0 80 80 gives 0, below 0x800), surrogates and values past the Unicode
  // range.
  if (c < smallest || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
  return length;
}

}  // namespace

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string characters;
  characters.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto byte = static_cast<unsigned char>(text[i]);
    char32_t c = byte;
    std::size_t length = 1;
    if (byte >= 0x80) {
      length = DecodeOne(text, i, c);
      if (length == 0) {
        // Overwrites the partial value a failed DecodeOne may have left in c.
        c = kReplacement;
        length = 1;
      }
    }
    characters += c;
    i += length;
  }
  return characters;
}

// The size of c picks the shortest form: 0xE9 becomes C3 A9.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string WellFormedUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    char32_t c = static_cast<unsigned char>(text[i]);
    const std::size_t length = c < 0x80 ? 1 : DecodeOne(text, i, c);
    if (length == 0) {
      // One bad byte becomes three, so the result can outgrow the reserved size.
      AppendUtf8(out, kReplacement);
      ++i;
    } else {
      out.append(text.substr(i, length));
      i += length;
    }
  }
  return out;
}

// Returns 0 for no match, control characters included, so callers handle those themselves.
std::uint8_t Cp437ByteOf(char32_t c) {
  if (c >= 32 && c <= 126) return static_cast<std::uint8_t>(c);
  for (int code = 128; code <= 255; ++code) {
    if (Cp437ToUnicode(static_cast<std::uint8_t>(code)) == c) {
      return static_cast<std::uint8_t>(code);
    }
  }
  return 0;
}

std::string HostNameToText(std::string_view hostName) {
  std::string text;
  text.reserve(hostName.size());
  for (const char32_t c : DecodeUtf8(hostName)) {
    if (c < 0x80) {
      text += static_cast<char>(c);
      continue;
    }
    const std::uint8_t code = Cp437ByteOf(c);
    text += code != 0 ? static_cast<char>(code) : '?';
  }
  return text;
}

std::string TextToHostName(std::string_view text) {
  std::string name;
  name.reserve(text.size());
  for (const char byte : text) {
    const auto code = static_cast<unsigned char>(byte);
    if (code < 0x80) {
      name += byte;
    } else {
      AppendUtf8(name, Cp437ToUnicode(code));
    }
  }
  return name;
}

}  // namespace vellamor
