// vellamor-convert as a command: exit status, one-line errors, no partial files,
// several inputs at once, and every converted picture loaded in the real editor.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "convert/conversions.h"
#include "convert/png_reading.h"
#include "platform/png_file.h"
#include "tests/convert_fixture.h"
#include "tests/editor_fixture.h"

namespace vellamor {
namespace {

using support::CommandRun;
using support::RunConvert;

using support::ReadBytes;
using support::TempFolder;
using support::WriteBytes;

// Runs the converter program in temporary folders and checks its exit status, its error line and
// the files left behind. Status 2 stands for bad usage, 1 for a failed conversion and 0 for
// success. The helpers build valid inputs from the fixture's pictures, and BadInputs damages such
// files one way at a time. The last test sends a photograph through the converter and then the
// headless editor, and compares the two resulting images pixel by pixel.
std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A set makes the comparison independent of the directory order, which is unspecified. RunConvert
// removes its own .out and .err first, so a leftover partial file would stand out here.
std::set<std::string> FilesIn(const TempFolder& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// The first newline must also be the last character: "a\n" passes, while "a\nb\n" fails because
// its first newline is at 1 and its end at 3. Empty text and text without a final newline fail
// too.
bool OneLine(const std::string& text) {
  return !text.empty() && text.back() == '\n' && text.find('\n') == text.size() - 1;
}

// The image has exactly the size of the mode, so it converts to that mode without --fit.
std::vector<std::uint8_t> PhotoPng(const ModeTableRow& mode) {
  return EncodeRgbPng(mode.width, mode.height,
                      support::PhotoLikeImage(mode.width, mode.height).pixels);
}

std::vector<std::uint8_t> ScreenFile(int digit) {
  const ModeTableRow& mode = ModeOfDigit(digit);
  return EncodePicture(
      support::PictureOf(mode, support::StartTables(mode), support::EveryColourPicture(mode)));
}

TEST(ConvertCommand, HelpAndVersion) {
  TempFolder dir;
  const CommandRun help = RunConvert(dir, "--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("Usage: vellamor-convert"), std::string::npos);
  EXPECT_TRUE(help.err.empty());
  const CommandRun version = RunConvert(dir, "--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("vellamor-convert ", 0), 0u);
}

TEST(ConvertCommand, BadUsageIsStatusTwoWithOneLine) {
  TempFolder dir;
  WriteBytes(dir / "pic.scn", ScreenFile(1));
  WriteBytes(dir / "img.png", PhotoPng(ModeOfDigit(6)));
  // Both real inputs exist, so the refusals come from the arguments. pic.txt does not exist and
  // still gives status 2, not the 1 of a missing file: its name is judged first.
  for (const char* arguments :
       {"", "pic.scn", "pic.scn a.png b.png", "--bogus pic.scn a.png", "img.png out.scn",
        "img.png out.scn --mode 7", "img.png out.scn --mode", "img.png out.scn --mode=x",
        "pic.scn out.png --mode 1", "pic.scn out.png --scale 0", "pic.scn out.png --scale 17",
        "pic.scn out.png --dither", "img.png out.scn --mode 6 --aspect", "pic.scn out.txt",
        "pic.txt out.png", "pic.scn out.PAL", "--to tiff pic.scn", "--to png",
        "pic.scn out.png --aspect=yes"}) {
    const CommandRun run = RunConvert(dir, arguments);
    EXPECT_EQ(run.status, 2) << arguments;
    EXPECT_TRUE(OneLine(run.err)) << arguments << ": " << run.err;
    EXPECT_EQ(run.err.rfind("vellamor-convert: ", 0), 0u) << run.err;
  }
  EXPECT_EQ(FilesIn(dir), (std::set<std::string>{"pic.scn", "img.png"}));
}

// The reason is only the start of the message after the program name; the check leaves the rest of
// the line open.
struct BadInput {
  const char* name;
  std::vector<std::uint8_t> bytes;
  const char* arguments;
  const char* reason;
};

std::vector<BadInput> BadInputs() {
  std::vector<std::uint8_t> png = PhotoPng(ModeOfDigit(6));
  // The first half keeps the PNG signature, so the file is reported as truncated and not as
  // something other than a PNG.
  std::vector<std::uint8_t> truncated(png.begin(),
                                      png.begin() + static_cast<std::ptrdiff_t>(png.size() / 2));
  std::vector<std::uint8_t> huge = EncodeRgbPng(1, 1, std::vector<std::uint32_t>{0});
  // 30000 x 30000 in the header, checksum and all.
  const std::uint8_t ihdr[] = {'I', 'H', 'D', 'R', 0, 0, 0x75, 0x30, 0, 0, 0x75, 0x30};
  // The 8-byte signature and the 4-byte chunk length put the chunk type at offset 12, the width at
  // 16 and the height at 20, both big-endian: 0x7530 is 30000. The last five header bytes stay as
  // encoded.
  std::copy(std::begin(ihdr), std::end(ihdr), huge.begin() + 12);
  std::uint32_t crc = 0xFFFFFFFF;
  // A PNG chunk's CRC covers the type and the data but not the length: 4 + 13 bytes, offsets 12 to
  // 28. It must match the new size, so that the size is what gets refused and not a bad checksum.
  for (std::size_t i = 12; i < 29; ++i) {
    crc ^= huge[i];
    // 0u minus the low bit is all ones when the bit is set and zero otherwise, so the polynomial
    // is applied without a branch.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  crc = ~crc;
  // The CRC is stored high byte first right after the data: i = 0 shifts by 24 into offset 29, i =
  // 3 by 0 into offset 32.
  for (int i = 0; i < 4; ++i)
    huge[29 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
  std::vector<std::uint8_t> shortScn = ScreenFile(3);
  // The expected message gives the size after the cut, 32757 bytes, so a change to the file layout
  // of this mode must change that number as well. The same holds for the 68122 of the file that is
  // one byte too long.
  shortScn.resize(shortScn.size() - 100);
  std::vector<std::uint8_t> longScn = ScreenFile(6);
  longScn.push_back(0);
  std::vector<std::uint8_t> unknownMode = ScreenFile(1);
  // The first byte holds a screen mode number, not the digit that --mode takes: digit 3 is valid,
  // but 3 in this byte is unknown.
  unknownMode[0] = 3;
  std::vector<std::uint8_t> damaged = ScreenFile(5);
  // Flipping a bit keeps the file length, so the size check passes and the damage has to be found
  // in the image block. The palette export is expected to fail on it as well as the PNG one.
  damaged[ImageBlockStart(ModeOfDigit(5))] ^= 0x40;  // the capture's width
  const std::string junk = "GIMP Palette\nName: x\n1 2 3\nthis is junk\n";
  return {
      {"text.png",
       {'n', 'o', 't', ' ', 'P', 'N', 'G'},
       "text.png out.scn --mode 6",
       "text.png: not a PNG file"},
      {"cut.png", truncated, "cut.png out.scn --mode 6", "cut.png: truncated PNG file"},
      {"huge.png", huge, "huge.png out.scn --mode 6 --fit", "huge.png: image of 30000 x 30000"},
      {"big.png", png, "big.png out.scn --mode 5", "big.png: image is 320 x 200, mode 5"},
      {"junk.gpl",
       {junk.begin(), junk.end()},
       "junk.gpl out.PAL --mode 3",
       "junk.gpl: line 4: not a colour line"},
      {"short.scn", shortScn, "short.scn out.png", "short.scn: wrong size: 32757 bytes"},
      {"long.scn", longScn, "long.scn out.png", "long.scn: wrong size: 68122 bytes"},
      {"odd.scn", unknownMode, "odd.scn out.png", "odd.scn: unknown screen mode 3"},
      {"bad.scn", damaged, "bad.scn out.gpl", "bad.scn: damaged picture"},
      {"bad.scn", damaged, "bad.scn out.png", "bad.scn: damaged picture"},
      {"pic.PAL", ScreenFile(2), "pic.PAL out.gpl", "pic.PAL: wrong size"},
  };
}

TEST(ConvertCommand, FailedConversionIsStatusOneLeavingNoFile) {
  for (const BadInput& bad : BadInputs()) {
    // A fresh folder for each case, so the listing below can hold nothing but that case's input.
    TempFolder dir;
    WriteBytes(dir / bad.name, bad.bytes);
    const CommandRun run = RunConvert(dir, bad.arguments);
    EXPECT_EQ(run.status, 1) << bad.arguments;
    EXPECT_TRUE(OneLine(run.err)) << run.err;
    EXPECT_EQ(run.err.find(std::string("vellamor-convert: ") + bad.reason), 0u)
        << bad.arguments << ": " << run.err;
    EXPECT_EQ(FilesIn(dir), std::set<std::string>{bad.name}) << bad.arguments;
  }
}

TEST(ConvertCommand, FailureKeepsAnExistingOutput) {
  TempFolder dir;
  WriteBytes(dir / "text.png", {'n', 'o', 'p', 'e'});
  // The old content is compared byte for byte below, which would show an output opened and emptied
  // before the input was found to be bad.
  WriteBytes(dir / "out.scn", {'k', 'e', 'e', 'p'});
  const CommandRun run = RunConvert(dir, "text.png out.scn --mode 6");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(ReadBytes(dir / "out.scn"), (std::vector<std::uint8_t>{'k', 'e', 'e', 'p'}));
  const CommandRun missing = RunConvert(dir, "absent.scn out.png");
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, "vellamor-convert: absent.scn: no such file\n");
  const CommandRun itself = RunConvert(dir, "--to png ./text.png");
  EXPECT_EQ(itself.status, 2);  // a PNG is not converted to a PNG
  EXPECT_EQ(FilesIn(dir), (std::set<std::string>{"text.png", "out.scn"}));
}

TEST(ConvertCommand, SeveralInputsAreWrittenBesideThemselves) {
  TempFolder dir;
  WriteBytes(dir / "one.scn", ScreenFile(1));
  WriteBytes(dir / "two.SCN", ScreenFile(6));
  // Three bytes cannot be a picture. This one failure makes the whole run status 1, yet the other
  // two outputs are still written.
  WriteBytes(dir / "three.scn", {1, 2, 3});
  const CommandRun run = RunConvert(dir, "--to png --scale 2 one.scn two.SCN three.scn");
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(OneLine(run.err)) << run.err;
  EXPECT_NE(run.err.find("three.scn: "), std::string::npos);
  // Scale 2 doubles the 320 x 200 pictures: the width becomes 640 and the height 400.
  EXPECT_EQ(DecodePng(ReadBytes(dir / "one.png")).image.width, 640);
  EXPECT_EQ(DecodePng(ReadBytes(dir / "two.png")).image.height, 400);
  EXPECT_FALSE(std::filesystem::exists(dir / "three.png"));
  const CommandRun palettes = RunConvert(dir, "--to gpl one.scn two.SCN");
  EXPECT_EQ(palettes.status, 0) << palettes.err;
  EXPECT_EQ(ReadText(dir / "one.gpl").rfind("GIMP Palette\nName: one\n", 0), 0u);
  // The palette file does not say which screen mode it is for, so the mode is given. The output
  // gets the extension .PAL in capitals although the format was typed as pal.
  const CommandRun back = RunConvert(dir, "--to pal --mode 1 one.gpl");
  EXPECT_EQ(back.status, 0) << back.err;
  EXPECT_EQ(ReadBytes(dir / "one.PAL").size(), 32u);
}

// Every converted picture, loaded in the real editor in its mode, shows what the
// converter's own PNG shows, with the cursor at the centre.
class ConvertEditorLoads : public ::testing::TestWithParam<int> {};

TEST_P(ConvertEditorLoads, AsConverted) {
  const int digit = GetParam();
  const ModeTableRow& mode = ModeOfDigit(digit);
  TempFolder dir;
  WriteBytes(dir / "photo.png", PhotoPng(mode));
  ASSERT_EQ(RunConvert(dir, "photo.png pic.scn --dither --mode " + std::to_string(digit)).status,
            0);
  ASSERT_EQ(RunConvert(dir, "pic.scn pic.png").status, 0);
  {
    // The inner block closes the stream, which flushes the keys to disk before the editor reads
    // them.
    std::ofstream keys(dir / "keys.txt");
    keys << digit << "{Esc}Cpic{Enter}{Esc}";
  }
  const std::string command = std::string(VELLAMOR_HEADLESS_BINARY) + " --dir " +
                              dir.Path().string() + " --keys " + (dir / "keys.txt").string() +
                              " --png " + (dir / "editor.png").string() + " --dump " +
                              (dir / "dump.json").string();
  ASSERT_EQ(std::system(command.c_str()), 0);
  const PngImage converted = DecodePng(ReadBytes(dir / "pic.png"));
  const PngImage editor = DecodePng(ReadBytes(dir / "editor.png"));
  // The sizes are asserted before the loop, because it reads both images at the mode's
  // coordinates.
  ASSERT_EQ(editor.image.width, mode.width);
  ASSERT_EQ(editor.image.height, mode.height);
  const int cx = CentreX(mode);
  const int cy = CentreY(mode);
  int differences = 0;
  for (int y = 0; y < mode.height; ++y) {
    for (int x = 0; x < mode.width; ++x) {
      if (x == cx && y == cy) continue;  // the cursor pixel
      // A difference adds 1, so a mismatch gives one failure with a count instead of one for each
      // pixel.
      differences += editor.image.At(x, y) != converted.image.At(x, y);
    }
  }
  EXPECT_EQ(differences, 0);
  const std::string dump = ReadText(dir / "dump.json");
  // The comma ends the number, so that a longer one beginning with the same digits does not match.
  EXPECT_NE(dump.find("\"cursorX\": " + std::to_string(cx) + ","), std::string::npos) << dump;
  EXPECT_NE(dump.find("\"cursorY\": " + std::to_string(cy) + ","), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Modes, ConvertEditorLoads, ::testing::Values(1, 2, 3, 4, 5, 6));

}  // namespace
}  // namespace vellamor
