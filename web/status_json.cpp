/*
 * Builds the decor's JSON by appending to one string in a single pass. DecorJson writes the
 * punctuation itself and sends free text through JsonString, so quotes or control characters
 * cannot break the structure.
 */
#include "web/status_json.h"

#include <cstdio>

namespace vellamor {

std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    // Where char is signed, UTF-8 bytes from 0x80 up would be negative and pass for control
    // characters below.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string DecorJson(const WindowDecor& decor) {
  std::string out = "{\"strip\":";
  out += decor.stripShown ? "true" : "false";
  out += ",\"overlay\":";
  out += decor.overlayShown ? "true" : "false";
  out += ",\"parts\":[";
  bool first = true;
  for (const StatusPart& part : decor.status.parts) {
    if (!first) out += ',';
    first = false;
    if (part.swatchRgb) {
      // Exactly "#", six digits and the ending zero: the mask keeps the number to six digits, so
      // 0xFF gives #0000ff.
      char colour[8];
      std::snprintf(colour, sizeof colour, "#%06x",
                    static_cast<unsigned>(*part.swatchRgb & 0xFFFFFF));
      out += "{\"swatch\":\"";
      out += colour;
      out += "\"}";
    } else {
      out += "{\"text\":" + JsonString(part.text) + "}";
    }
  }
  out += "],\"lines\":[";
  first = true;
  for (const std::string& line : decor.status.overlay) {
    if (!first) out += ',';
    first = false;
    out += JsonString(line);
  }
  return out + "]}";
}

}  // namespace vellamor
