// Build-time tool: turns the console's PSF1 VGA fonts into C++ arrays.
//
//   embed_psf_fonts VGA8.psf VGA14.psf VGA16.psf OUT.cpp
//
// The fonts are Unicode fonts (PSF1 with a Unicode table), so each code page 437
// byte is mapped to its Unicode character and the glyph that carries it is taken.
// A few shapes are drawn exactly instead (block elements, solid triangles); a
// character a font lacks is borrowed from one of the other two sizes and resized;
// only when that fails does it get a blank glyph and a warning. OUT.cpp defines
// kFont8x8, kFont8x14, kFont8x16 and Cp437ToUnicode (platform/fonts.h).
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Code page 437 as the PC shows it: the control codes as their glyphs (0 blank).
constexpr std::array<char32_t, 256> kCp437 = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 00
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  // 08
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 10
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  // 18
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,  // 20
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,  // 28
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,  // 30
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,  // 38
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,  // 40
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,  // 48
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,  // 50
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,  // 58
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,  // 60
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,  // 68
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,  // 70
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,  // 78
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // E8
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // F8
};

constexpr std::uint8_t kPsf1Magic0 = 0x36;
constexpr std::uint8_t kPsf1Magic1 = 0x04;
constexpr std::uint8_t kPsf1Mode512 = 0x01;
constexpr std::uint8_t kPsf1ModeHasTable = 0x02;
constexpr std::uint8_t kPsf1ModeHasSequences = 0x04;
constexpr std::uint16_t kTableSeparator = 0xFFFF;
constexpr std::uint16_t kSequenceStart = 0xFFFE;

struct PsfFont {
  int height = 0;
  std::vector<std::vector<std::uint8_t>> glyphs;
  std::map<char32_t, int> glyphOf;  // Unicode character -> glyph index
};

bool Fail(const std::string& message) {
  std::cerr << "embed_psf_fonts: " << message << '\n';
  return false;
}

bool ReadPsf1(const std::string& path, PsfFont& font) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail("cannot open " + path);
  std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(in)),
                                 std::istreambuf_iterator<char>());
  if (data.size() < 4 || data[0] != kPsf1Magic0 || data[1] != kPsf1Magic1) {
    return Fail(path + " is not a PSF1 font");
  }
  const std::uint8_t mode = data[2];
  font.height = data[3];
  const std::size_t glyphCount = (mode & kPsf1Mode512) ? 512 : 256;
  const std::size_t glyphBytes = static_cast<std::size_t>(font.height);
  std::size_t at = 4;
  if (font.height == 0 || data.size() < at + glyphCount * glyphBytes) {
    return Fail(path + " is truncated");
  }
  for (std::size_t g = 0; g < glyphCount; ++g) {
    font.glyphs.emplace_back(data.begin() + static_cast<std::ptrdiff_t>(at),
                             data.begin() + static_cast<std::ptrdiff_t>(at + glyphBytes));
    at += glyphBytes;
  }
  if ((mode & (kPsf1ModeHasTable | kPsf1ModeHasSequences)) == 0) {
    return Fail(path + " has no Unicode table");
  }
  // Per glyph: single code points, then optional sequences (each starting with
  // 0xFFFE), ended by 0xFFFF. Only the single code points name a character.
  for (std::size_t g = 0; g < glyphCount; ++g) {
    bool inSequence = false;
    for (;;) {
      if (at + 2 > data.size()) return Fail(path + ": Unicode table is truncated");
      const auto value = static_cast<std::uint16_t>(data[at] | (data[at + 1] << 8));
      at += 2;
      if (value == kTableSeparator) break;
      if (value == kSequenceStart) {
        inSequence = true;
        continue;
      }
      if (!inSequence) font.glyphOf.emplace(static_cast<char32_t>(value), static_cast<int>(g));
    }
  }
  return true;
}

using Glyph = std::vector<std::uint8_t>;

bool IsDrawnShape(char32_t character) {
  switch (character) {
    case 0x2580:  // upper half block
    case 0x2584:  // lower half block
    case 0x2588:  // full block
    case 0x258C:  // left half block
    case 0x2590:  // right half block
    case 0x25B2:  // up-pointing triangle
    case 0x25BA:  // right-pointing pointer
    case 0x25BC:  // down-pointing triangle
    case 0x25C4:  // left-pointing pointer
      return true;
    default:
      return false;
  }
}

// Row r of a shape drawn exactly for any glyph height: the block elements, and
// the four solid triangles, which these fonts only approximate with arrows.
std::uint8_t ShapeRow(char32_t character, int height, int r) {
  if (character == 0x2580) return r < height / 2 ? 0xFF : 0x00;
  if (character == 0x2584) return r >= height / 2 ? 0xFF : 0x00;
  if (character == 0x2588) return 0xFF;
  if (character == 0x258C) return 0xF0;
  if (character == 0x2590) return 0x0F;
  if (character == 0x25BA || character == 0x25C4) {
    // Rows centred in the cell, 7 pixels wide in the middle, narrowing to 2.
    const int span = height >= 14 ? 11 : 7;
    const int spanHalf = span / 2;
    const int top = (height - span) / 2;
    if (r < top || r >= top + span) return 0;
    const int fromMiddle = std::abs(r - (top + spanHalf));
    const int width = ((spanHalf + 1 - fromMiddle) * 7 + spanHalf) / (spanHalf + 1);
    return character == 0x25BA ? static_cast<std::uint8_t>(0xFF00 >> width)
                               : static_cast<std::uint8_t>((0xFF >> (8 - width)) << 1);
  }
  // Up and down: widths 1, 3, 5, 7 from the apex around column 3 (each width but
  // the first on two rows in the taller cells).
  const int rows = height >= 14 ? 7 : 4;
  const int top = (height - rows) / 2;
  if (r < top || r >= top + rows) return 0;
  const int fromApex = character == 0x25B2 ? r - top : top + rows - 1 - r;
  const int step = height >= 14 ? (fromApex + 1) / 2 : fromApex;
  return static_cast<std::uint8_t>(((1 << (2 * step + 1)) - 1) << (4 - step));
}

// A glyph of another height made to fit: doubled or paired rows for twice the
// height or half of it, else edge rows repeated or dropped evenly at the top and
// bottom (so that box lines and solid cells still reach the cell's edges). Shades
// repeat their two-row pattern.
Glyph Resize(const Glyph& source, int height, char32_t character) {
  const auto from = static_cast<int>(source.size());
  Glyph rows(static_cast<std::size_t>(height), 0);
  const auto at = [&](int r) { return source[static_cast<std::size_t>(r)]; };
  for (int r = 0; r < height; ++r) {
    std::uint8_t value = 0;
    if (character >= 0x2591 && character <= 0x2593) {
      value = at(r % 2);
    } else if (height == 2 * from) {
      value = at(r / 2);
    } else if (from == 2 * height) {
      value = static_cast<std::uint8_t>(at(2 * r) | at(2 * r + 1));
    } else {
      const int shift = (from - height) / 2;
      value = at(std::clamp(r + shift, 0, from - 1));
    }
    rows[static_cast<std::size_t>(r)] = value;
  }
  return rows;
}

// The font's glyph for a visible character; a blank one counts as missing (the
// 14-row font has an empty pilcrow).
const Glyph* Find(const PsfFont& font, char32_t character) {
  const auto found = font.glyphOf.find(character);
  if (found == font.glyphOf.end()) return nullptr;
  const Glyph& glyph = font.glyphs[static_cast<std::size_t>(found->second)];
  const bool blank =
      std::all_of(glyph.begin(), glyph.end(), [](std::uint8_t row) { return row == 0; });
  return blank ? nullptr : &glyph;
}

// The glyph of a character in font `self`, with the fallbacks above; siblings are
// the other fonts in order of preference. Empty when nothing fits.
Glyph GlyphFor(char32_t character, const PsfFont& self,
               const std::vector<const PsfFont*>& siblings) {
  if (IsDrawnShape(character)) {
    Glyph rows(static_cast<std::size_t>(self.height));
    for (int r = 0; r < self.height; ++r) {
      rows[static_cast<std::size_t>(r)] = ShapeRow(character, self.height, r);
    }
    return rows;
  }
  if (const Glyph* exact = Find(self, character)) return *exact;
  for (const PsfFont* sibling : siblings) {
    if (const Glyph* borrowed = Find(*sibling, character)) {
      return Resize(*borrowed, self.height, character);
    }
  }
  return {};
}

// Writes one 256-glyph array in code page 437 order.
void EmitFont(std::ostream& out, const std::string& name, const std::string& path,
              const PsfFont& font, const std::vector<const PsfFont*>& siblings) {
  out << "const std::uint8_t " << name << "[256][" << font.height << "] = {\n";
  for (int code = 0; code < 256; ++code) {
    const char32_t character = kCp437[static_cast<std::size_t>(code)];
    Glyph rows(static_cast<std::size_t>(font.height), 0);
    if (character != 0x0000 && character != 0x0020 && character != 0x00A0) {
      Glyph found = GlyphFor(character, font, siblings);
      if (!found.empty()) {
        rows = std::move(found);
      } else {
        char text[64];
        std::snprintf(text, sizeof text, "code 0x%02X (U+%04X)", code,
                      static_cast<unsigned>(character));
        std::cerr << "embed_psf_fonts: " << path << " lacks " << text << ", left blank\n";
      }
    }
    out << "    {";
    for (std::size_t r = 0; r < rows.size(); ++r) {
      char text[8];
      std::snprintf(text, sizeof text, "0x%02X", rows[r]);
      out << (r == 0 ? "" : ", ") << text;
    }
    out << "},\n";
  }
  out << "};\n\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::cerr << "usage: embed_psf_fonts VGA8.psf VGA14.psf VGA16.psf OUT.cpp\n";
    return 2;
  }
  const int heights[3] = {8, 14, 16};
  const char* names[3] = {"kFont8x8", "kFont8x14", "kFont8x16"};
  PsfFont fonts[3];
  for (int i = 0; i < 3; ++i) {
    if (!ReadPsf1(argv[i + 1], fonts[i])) return 1;
    if (fonts[i].height != heights[i]) {
      std::cerr << "embed_psf_fonts: " << argv[i + 1] << " has glyphs " << fonts[i].height
                << " rows high, expected " << heights[i] << '\n';
      return 1;
    }
  }

  std::ostringstream out;
  out << "// Generated by embed_psf_fonts from the console's VGA fonts. Do not edit.\n"
      << "#include \"platform/fonts.h\"\n\n"
      << "namespace vellamor {\n\n";
  // Where a font lacks a character, the nearest other size lends it: the 8-row
  // font prefers the 16-row one (paired rows), the others their neighbour.
  const std::vector<const PsfFont*> siblings[3] = {
      {&fonts[2], &fonts[1]}, {&fonts[2], &fonts[0]}, {&fonts[1], &fonts[0]}};
  for (int i = 0; i < 3; ++i) EmitFont(out, names[i], argv[i + 1], fonts[i], siblings[i]);
  out << "namespace {\nconstexpr char32_t kCp437ToUnicode[256] = {\n";
  for (int code = 0; code < 256; code += 8) {
    out << "   ";
    for (int k = code; k < code + 8; ++k) {
      char text[16];
      std::snprintf(text, sizeof text, " 0x%04X,", static_cast<unsigned>(kCp437[k]));
      out << text;
    }
    out << '\n';
  }
  out << "};\n}  // namespace\n\n"
      << "char32_t Cp437ToUnicode(std::uint8_t code) { return kCp437ToUnicode[code]; }\n\n"
      << "}  // namespace vellamor\n";

  std::ofstream file(argv[4], std::ios::binary | std::ios::trunc);
  file << out.str();
  file.close();
  if (!file) {
    std::cerr << "embed_psf_fonts: cannot write " << argv[4] << '\n';
    return 1;
  }
  return 0;
}
