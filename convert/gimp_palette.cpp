/*
 * Converts palettes to and from GIMP's text format. The parser takes one line at a time: the
 * header comes first, then optional name and column lines, and the first line that is none of
 * these switches it to colours for good. Errors in single lines carry their line number.
 */
#include "convert/gimp_palette.h"

#include <charconv>
#include <cstdio>

#include "convert/convert_error.h"

namespace vellamor {
namespace {

constexpr std::string_view kHeader = "GIMP Palette";
constexpr std::string_view kBlanks = " \t";

std::string_view Trim(std::string_view s) {
  const std::size_t first = s.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  // The last blank-free position exists here, since the search above found a character.
  return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

bool StartsWith(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

[[noreturn]] void FailAt(int line, const std::string& reason) {
  throw ConvertError("line " + std::to_string(line) + ": " + reason);
}

// Reads one whole number of the line; false when there is none.
bool NextNumber(std::string_view& rest, int& value) {
  // On a blank rest the search gives npos, which min turns into the size, leaving an empty view
  // instead of an out-of-range substr.
  rest = rest.substr(std::min(rest.size(), rest.find_first_not_of(kBlanks)));
  const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
  if (error != std::errc() || end == rest.data()) return false;
  rest = rest.substr(static_cast<std::size_t>(end - rest.data()));
  // A number must end at a blank or at the line's end, so "12a" is refused. from_chars accepts a
  // minus sign, which is why callers check the range themselves.
  return rest.empty() || rest.front() == ' ' || rest.front() == '\t';
}

}  // namespace

std::string FormatGimpPalette(const GimpPalette& palette) {
  std::string text = std::string(kHeader) + "\n";
  text += "Name: " + palette.name + "\n";
  if (palette.columns > 0) text += "Columns: " + std::to_string(palette.columns) + "\n";
  for (const std::string& comment : palette.comments) text += "# " + comment + "\n";
  text += "#\n";
  for (const GimpColour& colour : palette.colours) {
    char line[32];
    // 0xFF8000 gives "255 128   0" and a tab. The masks limit each number to three digits, so the
    // buffer suffices; the name, of any length, is appended outside it.
    std::snprintf(line, sizeof line, "%3u %3u %3u\t", (colour.rgb >> 16) & 0xFFu,
                  (colour.rgb >> 8) & 0xFFu, colour.rgb & 0xFFu);
    text += line + colour.name + "\n";
  }
  return text;
}

GimpPalette ParseGimpPalette(std::string_view text) {
  GimpPalette palette;
  int lineNumber = 0;
  bool inColours = false;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // A line break at the very end leaves nothing behind it, so it does not count as a further
    // line.
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.find('\0') != std::string_view::npos) FailAt(lineNumber, "not a text file");
    if (lineNumber == 1) {
      if (StartsWith(line, "\xEF\xBB\xBF")) line.remove_prefix(3);  // a UTF-8 mark
      if (Trim(line) != kHeader)
        throw ConvertError("not a GIMP palette (no \"GIMP Palette\" line)");
      continue;
    }
    const std::string_view trimmed = Trim(line);
    if (trimmed.empty()) continue;
    // Tested before the colour state, so comments are also collected from between the colours,
    // though their position is not kept.
    if (trimmed.front() == '#') {
      palette.comments.emplace_back(Trim(trimmed.substr(1)));
      continue;
    }
    // After the first colour this is no longer recognised, and a "Name:" line fails as a colour
    // line.
    if (!inColours && StartsWith(trimmed, "Name:")) {
      palette.name = std::string(Trim(trimmed.substr(5)));
      continue;
    }
    if (!inColours && StartsWith(trimmed, "Columns:")) {
      std::string_view rest = trimmed.substr(8);
      int columns = 0;
      // Nothing but blanks may follow the number; 0 is accepted and equals no Columns line.
      if (!NextNumber(rest, columns) || !Trim(rest).empty() || columns < 0 || columns > 256) {
        FailAt(lineNumber, "bad Columns line \"" + std::string(trimmed) + "\"");
      }
      palette.columns = columns;
      continue;
    }
    inColours = true;
    std::string_view rest = trimmed;
    int component[3] = {};
    for (int& c : component) {
      if (!NextNumber(rest, c)) {
        FailAt(lineNumber, "not a colour line \"" + std::string(trimmed.substr(0, 40)) + "\"");
      }
      if (c < 0 || c > 255)
        FailAt(lineNumber, "colour component " + std::to_string(c) + " outside 0..255");
    }
    palette.colours.push_back(
        {static_cast<std::uint32_t>(component[0] << 16 | component[1] << 8 | component[2]),
         std::string(Trim(rest))});
  }
  if (lineNumber == 0) throw ConvertError("not a GIMP palette (empty file)");
  if (palette.colours.empty()) throw ConvertError("the palette holds no colours");
  return palette;
}

}  // namespace vellamor
