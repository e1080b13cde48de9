// Writes the end screen "vellamor.end": a BSAVE image of the 80 x 25 colour text
// screen (a 7-byte header: 0xFD, segment 0xB800, offset 0, length 4000, then the
// character and attribute byte of every cell, row by row), 4,007 bytes in all.
//
//   make_end_screen CHARACTERS COLOURS OUTPUT
//
// CHARACTERS is UTF-8 text of 25 lines, each of at most 80 characters of code page
// 437 (shorter lines are filled with blanks). COLOURS holds key definitions
// "= K FOREGROUND BACKGROUND" (foreground 0..15, background 0..7), comment lines
// starting with "#", and 25 lines of exactly 80 keys, one per cell.
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/fonts.h"

namespace {

// Turns two text files into two parallel arrays of 2,000 bytes, one of character codes and one of
// attributes, both indexed by row * 80 + column. Characters and Attributes each take raw lines
// from ReadLines and throw a Failure at the first thing they cannot accept. main interleaves the
// two arrays behind the header, and turns a Failure into a message and exit code 1. The output is
// opened only after both inputs have parsed, so a bad input leaves an existing output file
// untouched.
constexpr int kColumns = 80;
constexpr int kRows = 25;

// Holds the whole message except the program's name, which main puts in front. It does not derive
// from std::exception, so a handler has to name this type.
struct Failure {
  std::string message;
};

std::vector<std::string> ReadLines(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Failure{std::string("cannot read ") + path};
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    // The stream is binary, so the CR of a CR LF ending is still in the line; left there it would
    // count as a character or a colour key.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The code points of a UTF-8 line.
std::vector<char32_t> DecodeUtf8(const std::string& text, int lineNumber) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The number of continuation bytes, each adding six bits to c. For example E2 96 88 starts as
    // 0x02, grows to 0x96 and ends as 0x2588.
    int extra = 0;
    char32_t c = 0;
    if (lead < 0x80) {
      c = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      c = lead & 0x1F;
      extra = 1;
    } else if ((lead & 0xF0) == 0xE0) {
      c = lead & 0x0F;
      extra = 2;
    } else if ((lead & 0xF8) == 0xF0) {
      c = lead & 0x07;
      extra = 3;
    } else {
      throw Failure{"bad UTF-8 in character line " + std::to_string(lineNumber)};
    }
    // The last byte of the sequence sits at i + extra, so this check keeps the loop below inside
    // the text.
    if (i + static_cast<std::size_t>(extra) >= text.size()) {
      throw Failure{"cut-off UTF-8 in character line " + std::to_string(lineNumber)};
    }
    for (int k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      if ((next & 0xC0) != 0x80) {
        throw Failure{"bad UTF-8 in character line " + std::to_string(lineNumber)};
      }
      c = (c << 6) | (next & 0x3F);
    }
    out.push_back(c);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

// Searches the font table backwards, from character to code; the lowest matching code wins. Code 0
// is not tried, and a character without a match gives nullopt.
std::optional<std::uint8_t> Cp437Code(char32_t c) {
  if (c == U' ') return std::uint8_t{0x20};
  for (int code = 1; code < 256; ++code) {
    if (vellamor::Cp437ToUnicode(static_cast<std::uint8_t>(code)) == c) {
      return static_cast<std::uint8_t>(code);
    }
  }
  return std::nullopt;
}

std::array<std::uint8_t, kColumns * kRows> Characters(const char* path) {
  const std::vector<std::string> lines = ReadLines(path);
  if (lines.size() != kRows) throw Failure{"the character file must have 25 lines"};
  std::array<std::uint8_t, kColumns * kRows> cells{};
  cells.fill(0x20);
  for (int row = 0; row < kRows; ++row) {
    const std::vector<char32_t> text = DecodeUtf8(lines[static_cast<std::size_t>(row)], row + 1);
    // Counted in decoded characters, not bytes, so a line of 80 box-drawing characters fits
    // although it is 240 bytes long.
    if (text.size() > kColumns) {
      throw Failure{"character line " + std::to_string(row + 1) + " is longer than 80"};
    }
    for (std::size_t column = 0; column < text.size(); ++column) {
      const std::optional<std::uint8_t> code = Cp437Code(text[column]);
      if (!code) {
        throw Failure{"character line " + std::to_string(row + 1) +
                      " holds a character that code page 437 lacks"};
      }
      cells[static_cast<std::size_t>(row * kColumns) + column] = *code;
    }
  }
  return cells;
}

// Definitions are collected in a first pass and looked up in a second, so they may stand before,
// between or after the map rows. A repeated key takes its last definition. An empty line counts as
// a row and then fails the length check.
std::array<std::uint8_t, kColumns * kRows> Attributes(const char* path) {
  std::map<char, std::uint8_t> keys;
  std::vector<std::string> map;
  for (const std::string& line : ReadLines(path)) {
    // The first column decides what a line is, so no map row can begin with "#" or "=".
    if (!line.empty() && line[0] == '#') continue;
    if (!line.empty() && line[0] == '=') {
      std::istringstream fields(line.substr(1));
      char key = 0;
      int foreground = -1;
      int background = -1;
      // Reading the key skips blanks, so a space cannot be defined as a key.
      fields >> key >> foreground >> background;
      if (!fields || foreground < 0 || foreground > 15 || background < 0 || background > 7) {
        throw Failure{"bad key definition: " + line};
      }
      // Background 1 with foreground 14 gives 30, or 0x1E. The limit of 7 on the background keeps
      // the top bit clear.
      keys[key] = static_cast<std::uint8_t>(background * 16 + foreground);
      continue;
    }
    map.push_back(line);
  }
  if (map.size() != kRows) throw Failure{"the colour map must have 25 rows"};
  std::array<std::uint8_t, kColumns * kRows> cells{};
  for (int row = 0; row < kRows; ++row) {
    const std::string& line = map[static_cast<std::size_t>(row)];
    if (line.size() != kColumns) {
      throw Failure{"colour row " + std::to_string(row + 1) + " must have 80 keys"};
    }
    for (int column = 0; column < kColumns; ++column) {
      const auto found = keys.find(line[static_cast<std::size_t>(column)]);
      if (found == keys.end()) {
        throw Failure{"colour row " + std::to_string(row + 1) + " uses an undefined key"};
      }
      cells[static_cast<std::size_t>(row * kColumns + column)] = found->second;
    }
  }
  return cells;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: make_end_screen CHARACTERS COLOURS OUTPUT\n");
    return 2;
  }
  try {
    const auto characters = Characters(argv[1]);
    const auto attributes = Attributes(argv[2]);
    constexpr int kLength = kColumns * kRows * 2;
    // Words are stored low byte first: the segment as 00 B8, and the length 4000 (0x0FA0) as A0
    // 0F.
    std::vector<std::uint8_t> bytes = {0xFD,
                                       0x00,
                                       0xB8,
                                       0x00,
                                       0x00,
                                       static_cast<std::uint8_t>(kLength & 0xFF),
                                       static_cast<std::uint8_t>(kLength >> 8)};
    for (std::size_t cell = 0; cell < characters.size(); ++cell) {
      bytes.push_back(characters[cell]);
      bytes.push_back(attributes[cell]);
    }
    std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) throw Failure{std::string("cannot write ") + argv[3]};
  } catch (const Failure& failure) {
    std::fprintf(stderr, "make_end_screen: %s\n", failure.message.c_str());
    return 1;
  }
  return 0;
}
