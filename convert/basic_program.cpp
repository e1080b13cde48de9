/*
 * Turns a picture into the text of a BASIC program and the BSAVE files it loads. MakeBasicProgram
 * checks the picture and the stem, has VideoMemoryOfPicture pack the attributes as the adapter
 * holds them, wraps each block with BsaveImage and then writes the numbered lines that load the
 * blocks by name. PictureOfVideoMemory and BsaveBytes are the way back from a saved image to
 * attributes. Packing and unpacking each work out their own shifts and offsets, so a change of
 * layout has to be made in both.
 */
#include "convert/basic_program.h"

#include <algorithm>

#include "convert/convert_error.h"

namespace vellamor {

namespace {

constexpr std::size_t kCgaBytes = 16384;
constexpr std::size_t kCgaOddRows = 0x2000;
constexpr std::size_t kCgaRowBytes = 80;
constexpr int kPlanes = 4;
// Keeps lines within BASIC's 255 characters: the longest statement, PALETTE 255,4144959, has 19,
// so eight with their colons take 159 plus the line number.
constexpr std::size_t kPalettesALine = 8;
constexpr std::size_t kHeaderSize = 7;

bool IsCga(const ModeTableRow& mode) {
  return mode.colourClass == ColourClass::kCga4 || mode.colourClass == ColourClass::kCga2;
}

bool IsEga(const ModeTableRow& mode) {
  return mode.colourClass == ColourClass::kEga16 || mode.colourClass == ColourClass::kEga64;
}

// Meant for the CGA modes; any other class also gets 1.
int BitsAPixel(const ModeTableRow& mode) {
  return mode.colourClass == ColourClass::kCga4 ? 2 : 1;
}

// Even rows fill the first bank and odd rows the second: row 3 starts at 8192 + 1 * 80 = 8272.
std::size_t CgaRowOffset(int y) {
  return static_cast<std::size_t>(y & 1) * kCgaOddRows +
         static_cast<std::size_t>(y / 2) * kCgaRowBytes;
}

// Printable ASCII only, so the comment line stays one line in any code page.
std::string PrintableName(std::string_view name) {
  std::string out;
  // Works byte by byte, so a letter of two UTF-8 bytes becomes two question marks.
  for (char c : name) out += (c >= ' ' && c <= '~') ? c : '?';
  return out;
}

// Numbered CR LF lines.
class Lines {
 public:
  void Add(const std::string& line) {
    // Stepped before use, so the first line is 10.
    number_ += 10;
    text_ += std::to_string(number_) + " " + line + "\r\n";
  }
  std::string Text() const { return text_; }

 private:
  int number_ = 0;
  std::string text_;
};

// PALETTE statements of the picture's colours, as the editor applies them.
std::vector<std::string> PaletteStatements(const ScreenPicture& picture) {
  const ModeTableRow& mode = *picture.mode;
  std::vector<std::string> statements;
  if (mode.HasColourTables()) {
    for (std::size_t i = 0; i < picture.tables.rgbValues.size() && i < 256; ++i) {
      const Rgb6& c = picture.tables.rgbValues[i];
      // Six bits a component, red lowest: (1, 2, 3) gives 1 + 512 + 196608 = 197121.
      const std::int64_t value = (c[0] & 63) + 256 * (c[1] & 63) + 65536 * (c[2] & 63);
      statements.push_back("PALETTE " + std::to_string(i) + "," + std::to_string(value));
    }
    return statements;
  }
  for (std::size_t i = 0;
       i < picture.tables.paletteValues.size() && i <= static_cast<std::size_t>(mode.maxColour);
       ++i) {
    const std::int32_t value = picture.tables.paletteValues[i];
    // 0 leaves the mode's default colour; a value out of range (a damaged file) is
    // skipped as the editor skips it; attribute 0 of the 2-colour mode stays black.
    if (value <= 0 || value > mode.paletteBits) continue;
    if (mode.colourClass == ColourClass::kCga2 && i == 0) continue;
    statements.push_back("PALETTE " + std::to_string(i) + "," + std::to_string(value));
  }
  return statements;
}

// Digits come out lowest first, so each goes in at the front. The do loop runs at least once,
// which makes 0 come out as &H0.
std::string Hex(std::uint32_t value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  do {
    out.insert(out.begin(), kDigits[value % 16]);
    value /= 16;
  } while (value != 0);
  return "&H" + out;
}

}  // namespace

std::string BasicImageName(std::string_view imageStem, std::size_t k) {
  return std::string(imageStem) + std::to_string(k) + ".BSV";
}

std::uint16_t VideoSegment(const ModeTableRow& mode) {
  return IsCga(mode) ? 0xB800 : 0xA000;
}

std::vector<std::vector<std::uint8_t>> VideoMemoryOfPicture(
    const ModeTableRow& mode, std::span<const std::uint8_t> attributes) {
  const auto width = static_cast<std::size_t>(mode.width);
  const auto height = static_cast<std::size_t>(mode.height);
  // The loops below index attributes by the mode's width and height without further checks, so the
  // size has to match exactly.
  if (attributes.size() != width * height)
    throw ConvertError("the picture is not of its mode's size");
  std::vector<std::vector<std::uint8_t>> memory;
  if (IsCga(mode)) {
    const int bits = BitsAPixel(mode);
    const int perByte = 8 / bits;
    const int mask = (1 << bits) - 1;
    // With 200 rows each bank uses 100 * 80 = 8000 of its 8192 bytes; the rest stays 0, and the
    // image still covers the whole 16 KB.
    std::vector<std::uint8_t> block(kCgaBytes, 0);
    for (int y = 0; y < mode.height; ++y) {
      for (int x = 0; x < mode.width; ++x) {
        const int a =
            attributes[static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)] & mask;
        // At 2 bits a pixel, x % 4 = 0 to 3 gives shifts of 6, 4, 2 and 0; at 1 bit, x % 8 = 0
        // gives 7. The block starts as zeros, so OR is enough to place a pixel beside its
        // neighbours.
        const int shift = 8 - bits * (x % perByte + 1);
        block[CgaRowOffset(y) + static_cast<std::size_t>(x / perByte)] |=
            static_cast<std::uint8_t>(a << shift);
      }
    }
    memory.push_back(std::move(block));
  } else if (IsEga(mode)) {
    const std::size_t rowBytes = width / 8;
    for (int k = 0; k < kPlanes; ++k) {
      std::vector<std::uint8_t> plane(rowBytes * height, 0);
      for (std::size_t y = 0; y < height; ++y) {
        for (std::size_t x = 0; x < width; ++x) {
          // Attribute 5 (binary 0101) sets its bit in planes 0 and 2 and leaves planes 1 and 3
          // clear.
          if ((attributes[y * width + x] >> k) & 1) {
            plane[y * rowBytes + x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
          }
        }
      }
      memory.push_back(std::move(plane));
    }
  } else {
    memory.emplace_back(attributes.begin(), attributes.end());
  }
  return memory;
}

// Walks the picture pixel by pixel and gathers each attribute from the place VideoMemoryOfPicture
// put it. The result is always width * height long; surplus blocks or bytes are ignored.
std::vector<std::uint8_t> PictureOfVideoMemory(const ModeTableRow& mode,
                                               std::span<const std::vector<std::uint8_t>> memory) {
  const auto width = static_cast<std::size_t>(mode.width);
  const auto height = static_cast<std::size_t>(mode.height);
  std::vector<std::uint8_t> attributes(width * height, 0);
  // Every read goes through here, so a missing plane or a short block yields 0 instead of a read
  // past the end.
  auto byteAt = [&memory](std::size_t block, std::size_t offset) -> int {
    if (block >= memory.size() || offset >= memory[block].size()) return 0;
    return memory[block][offset];
  };
  for (std::size_t y = 0; y < height; ++y) {
    for (std::size_t x = 0; x < width; ++x) {
      int a = 0;
      if (IsCga(mode)) {
        const int bits = BitsAPixel(mode);
        const auto perByte = static_cast<std::size_t>(8 / bits);
        const int shift = 8 - bits * static_cast<int>(x % perByte + 1);
        a = (byteAt(0, CgaRowOffset(static_cast<int>(y)) + x / perByte) >> shift) &
            ((1 << bits) - 1);
      } else if (IsEga(mode)) {
        for (int k = 0; k < kPlanes; ++k) {
          const int bit =
              (byteAt(static_cast<std::size_t>(k), y * (width / 8) + x / 8) >> (7 - x % 8)) & 1;
          // Plane k contributes bit k, so set bits in planes 0 and 2 give 1 + 4 = 5.
          a |= bit << k;
        }
      } else {
        a = byteAt(0, y * width + x);
      }
      attributes[y * width + x] = static_cast<std::uint8_t>(a);
    }
  }
  return attributes;
}

std::vector<std::uint8_t> BsaveImage(std::uint16_t segment, std::uint16_t offset,
                                     std::span<const std::uint8_t> bytes) {
  // The length field has 16 bits, so a block must stay below 65536 bytes; the 256-colour mode's
  // 64000 fits.
  const auto length = static_cast<std::uint16_t>(bytes.size());
  std::vector<std::uint8_t> file(kHeaderSize + bytes.size(), 0);
  file[0] = 0xFD;
  // Low byte first: segment 0xB800 is stored as 00 B8.
  file[1] = static_cast<std::uint8_t>(segment & 0xFF);
  file[2] = static_cast<std::uint8_t>(segment >> 8);
  file[3] = static_cast<std::uint8_t>(offset & 0xFF);
  file[4] = static_cast<std::uint8_t>(offset >> 8);
  file[5] = static_cast<std::uint8_t>(length & 0xFF);
  file[6] = static_cast<std::uint8_t>(length >> 8);
  std::copy(bytes.begin(), bytes.end(), file.begin() + static_cast<std::ptrdiff_t>(kHeaderSize));
  return file;
}

// The size is tested before the header is read, and the stated length before the bytes are copied.
// The segment and offset are not looked at, and whatever follows the stated length is dropped.
std::vector<std::uint8_t> BsaveBytes(std::span<const std::uint8_t> file) {
  if (file.size() < kHeaderSize || file[0] != 0xFD) throw ConvertError("not a BSAVE file");
  const std::size_t length = file[5] | (static_cast<std::size_t>(file[6]) << 8);
  if (file.size() < kHeaderSize + length) throw ConvertError("the BSAVE file is cut short");
  return {file.begin() + kHeaderSize,
          file.begin() + static_cast<std::ptrdiff_t>(kHeaderSize + length)};
}

BasicProgram MakeBasicProgram(const ScreenPicture& picture, std::string_view pictureName,
                              std::string_view imageStem, BasicEnding ending) {
  if (picture.mode == nullptr) throw ConvertError("the picture has no mode");
  const ModeTableRow& mode = *picture.mode;
  // The stem is written between quotes in BLOAD and BSAVE, where a quote would end the string
  // early and a control character could break the line. Bytes above 127 are caught whether char is
  // signed (below the space) or unsigned (above the tilde).
  if (imageStem.empty() || std::any_of(imageStem.begin(), imageStem.end(),
                                       [](char c) { return c < ' ' || c > '~' || c == '"'; })) {
    throw ConvertError("the program's name cannot stand in a BASIC string (use plain letters)");
  }
  BasicProgram program;
  const std::vector<std::vector<std::uint8_t>> memory =
      VideoMemoryOfPicture(mode, picture.attributes);
  const std::uint16_t segment = VideoSegment(mode);
  // Images keep the order of the blocks, so image k is the file that BasicImageName calls k and,
  // in the EGA modes, plane k.
  for (const std::vector<std::uint8_t>& block : memory)
    program.images.push_back(BsaveImage(segment, 0, block));

  Lines lines;
  lines.Add("REM " + PrintableName(pictureName) +
            " -- made by vellamor-convert; shows the picture in SCREEN " +
            std::to_string(mode.screenMode));
  lines.Add("SCREEN " + std::to_string(mode.screenMode));
  const std::vector<std::string> palettes = PaletteStatements(picture);
  // Sixteen statements make two lines; with none, no line is added and the numbering runs on
  // without a gap.
  for (std::size_t i = 0; i < palettes.size(); i += kPalettesALine) {
    std::string line;
    for (std::size_t j = i; j < palettes.size() && j < i + kPalettesALine; ++j) {
      line += (j == i ? "" : ":") + palettes[j];
    }
    lines.Add(line);
  }
  // Must come before BLOAD, whose offset 0 counts from the segment set here.
  lines.Add("DEF SEG=" + Hex(segment));
  if (IsEga(mode)) {
    for (std::size_t k = 0; k < memory.size(); ++k) {
      // Index 2 of the sequencer is the map mask. The values 1, 2, 4 and 8 each let writes through
      // to a single plane, so the four images can load at the same address one after another.
      lines.Add("OUT &H3C4,2:OUT &H3C5," + std::to_string(1 << k) + ":BLOAD \"" +
                BasicImageName(imageStem, k) + "\",0");
    }
    // With the mask left at 8, later drawing would reach the last plane alone.
    lines.Add("OUT &H3C4,2:OUT &H3C5,15");
  } else {
    lines.Add("BLOAD \"" + BasicImageName(imageStem, 0) + "\",0");
  }
  if (ending == BasicEnding::kSaveMemory) {
    // The added S keeps the saved files apart from the loaded ones: PIC0.BSV is read and PICS0.BSV
    // written.
    const std::string saved = std::string(imageStem) + "S";
    for (std::size_t k = 0; k < memory.size(); ++k) {
      // The EGA's read map select picks the plane that memory reads return.
      const std::string select =
          IsEga(mode) ? "OUT &H3CE,4:OUT &H3CF," + std::to_string(k) + ":" : "";
      // Reading takes the plane's number, 0 to 3, where writing above takes a bit mask.
      lines.Add(select + "BSAVE \"" + BasicImageName(saved, k) + "\",0," +
                std::to_string(memory[k].size()));
    }
    lines.Add("DEF SEG");
    lines.Add("SYSTEM");
    program.text = lines.Text();
    return program;
  }
  // Without an argument this returns to BASIC's own data segment.
  lines.Add("DEF SEG");
  lines.Add("WHILE INKEY$=\"\":WEND");
  lines.Add("SCREEN 0:WIDTH 80");
  lines.Add("END");
  program.text = lines.Text();
  return program;
}

}  // namespace vellamor
