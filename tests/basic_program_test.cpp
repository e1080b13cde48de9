// The BASIC program that shows a picture: its memory images against the adapters'
// memory layouts, its text, and the program run in PC-BASIC.
#include "convert/basic_program.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>

#include "convert/convert_command.h"
#include "convert/convert_error.h"
#include "convert_fixture.h"
#include "editor_fixture.h"

namespace vellamor {
namespace {

namespace fs = std::filesystem;
using support::EveryColourPicture;
using support::PictureOf;
using support::StartTables;

// Checks the making of a BASIC picture program from several sides. Pictures are built per mode and
// turned into a program with its images; the images are then decoded back to attributes, single
// pixels are traced to their bytes, and the text is compared word for word. Further tests run the
// converter command on files in a temporary folder and let a real interpreter load the images and
// save its video memory, which must equal the picture. The tests share no state, and the
// interpreter test skips itself when no interpreter is found.
struct MemoryCase {
  int digit;
  std::size_t images;
  std::uint16_t segment;
  std::size_t length;
};

// A round trip: the images made from a picture are checked header by header, then decoded, and
// must give the picture's attributes again.
TEST(BasicProgramTest, ImagesHaveBsaveHeadersAndDecodeToThePicture) {
  // Modes 3 to 5 have one image for each of four bit planes, so a 320 x 200 screen takes 320 * 200
  // / 8 = 8000 bytes an image. Modes 1 and 2 save the whole 16384 bytes that hold their two banks
  // of rows, and mode 6 has one byte per pixel, 64000.
  const MemoryCase cases[] = {{1, 1, 0xB800, 16384}, {2, 1, 0xB800, 16384}, {3, 4, 0xA000, 8000},
                              {4, 4, 0xA000, 16000}, {5, 4, 0xA000, 28000}, {6, 1, 0xA000, 64000}};
  for (const MemoryCase& c : cases) {
    SCOPED_TRACE(c.digit);
    const ModeTableRow& mode = ModeOfDigit(c.digit);
    const ScreenPicture picture = PictureOf(mode, StartTables(mode), EveryColourPicture(mode));
    const BasicProgram program = MakeBasicProgram(picture, "PIC.SCN", "PIC");
    ASSERT_EQ(program.images.size(), c.images);
    std::vector<std::vector<std::uint8_t>> memory;
    for (const std::vector<std::uint8_t>& image : program.images) {
      // Seven header bytes come first: the marker, then segment, offset and length as two bytes
      // each, low byte first. Segment 0xB800 is therefore stored as 00 B8.
      ASSERT_EQ(image.size(), 7 + c.length);
      EXPECT_EQ(image[0], 0xFD);
      EXPECT_EQ(image[1] | (image[2] << 8), c.segment);
      EXPECT_EQ(image[3] | (image[4] << 8), 0);
      EXPECT_EQ(image[5] | (image[6] << 8), static_cast<int>(c.length));
      memory.push_back(BsaveBytes(image));
    }
    EXPECT_EQ(PictureOfVideoMemory(mode, memory), picture.attributes);
  }
}

// One pixel set in an empty picture lands in the byte and bits the adapter shows it from.
struct PixelCase {
  // Modes are named by their digit in the mode table, which differs from the SCREEN number: digit
  // 3 gives SCREEN 7.
  int digit;
  int x, y, attribute;
  std::size_t image;
  // Counted from the first byte of the screen memory, without the seven header bytes of an image
  // file: pixel 0,0 is at 0.
  std::size_t offset;
  std::uint8_t value;
};

TEST(BasicProgramTest, PixelsLandWhereTheAdapterReadsThem) {
  // Mode 1, pixel 5,3 with attribute 2: row 3 is odd, so it lies in the bank at 0x2000 as that
  // bank's row 1, 80 bytes in. Column 5 is the second pixel of byte 1, so the value is 2 << 4 =
  // 0x20. In mode 3 attribute 5 has bits 0 and 2 set, so the same byte is expected in images 0 and
  // 2, one case for each.
  const PixelCase cases[] = {
      {1, 0, 0, 3, 0, 0, 0xC0},
      {1, 5, 3, 2, 0, 0x2000 + 80 + 1, 0x20},
      {1, 319, 198, 1, 0, 99 * 80 + 79, 0x01},
      {2, 9, 1, 1, 0, 0x2000 + 1, 0x40},
      {2, 639, 199, 1, 0, 0x2000 + 99 * 80 + 79, 0x01},
      {3, 10, 2, 5, 0, 2 * 40 + 1, 0x20},
      {3, 10, 2, 5, 2, 2 * 40 + 1, 0x20},
      {4, 639, 1, 8, 3, 80 + 79, 0x01},
      {5, 7, 349, 2, 1, 349 * 80, 0x01},
      {6, 3, 2, 200, 0, 2 * 320 + 3, 200},
  };
  for (const PixelCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.digit << " at " << c.x << "," << c.y);
    const ModeTableRow& mode = ModeOfDigit(c.digit);
    std::vector<std::uint8_t> attributes(static_cast<std::size_t>(mode.width) * mode.height, 0);
    // Attributes are stored row by row, one byte per pixel, whatever the packing of the mode.
    attributes[static_cast<std::size_t>(c.y) * mode.width + c.x] =
        static_cast<std::uint8_t>(c.attribute);
    const auto memory = VideoMemoryOfPicture(mode, attributes);
    for (std::size_t k = 0; k < memory.size(); ++k) {
      for (std::size_t i = 0; i < memory[k].size(); ++i) {
        // Every other byte must be zero, except that in the planar modes the same offset may be
        // set in another plane whose bit the attribute has. For attribute 5 the case for image 0
        // thus accepts the byte in image 2, which has its own case.
        const bool expected = k == c.image && i == c.offset;
        if (expected) {
          EXPECT_EQ(memory[k][i], c.value);
        } else if (memory[k][i] != 0 &&
                   !(c.digit >= 3 && c.digit <= 5 && i == c.offset && ((c.attribute >> k) & 1))) {
          ADD_FAILURE() << "image " << k << " byte " << i << " is " << int(memory[k][i]);
        }
      }
    }
  }
}

TEST(BasicProgramTest, ProgramTextOfASmallPicture) {
  const ModeTableRow& mode = ModeOfDigit(3);
  ColourTables tables = EmptyTables(mode);
  tables.paletteValues[1] = 9;
  tables.paletteValues[6] = 14;
  tables.paletteValues[7] = 99;  // out of range: left at its default colour
  const ScreenPicture picture = PictureOf(mode, tables, EveryColourPicture(mode));
  const BasicProgram program = MakeBasicProgram(picture, "garden.scn", "GARDEN");
  EXPECT_EQ(program.text,
            "10 REM garden.scn -- made by vellamor-convert; shows the picture in SCREEN 7\r\n"
            "20 SCREEN 7\r\n"
            "30 PALETTE 1,9:PALETTE 6,14\r\n"
            "40 DEF SEG=&HA000\r\n"
            "50 OUT &H3C4,2:OUT &H3C5,1:BLOAD \"GARDEN0.BSV\",0\r\n"
            "60 OUT &H3C4,2:OUT &H3C5,2:BLOAD \"GARDEN1.BSV\",0\r\n"
            "70 OUT &H3C4,2:OUT &H3C5,4:BLOAD \"GARDEN2.BSV\",0\r\n"
            "80 OUT &H3C4,2:OUT &H3C5,8:BLOAD \"GARDEN3.BSV\",0\r\n"
            "90 OUT &H3C4,2:OUT &H3C5,15\r\n"
            "100 DEF SEG\r\n"
            "110 WHILE INKEY$=\"\":WEND\r\n"
            "120 SCREEN 0:WIDTH 80\r\n"
            "130 END\r\n");
}

// attribute -> value of every PALETTE statement of a program.
std::map<int, std::int64_t> PaletteStatementsOf(const std::string& text) {
  // Keyed by attribute, so the order of the statements in the text does not matter to a
  // comparison.
  std::map<int, std::int64_t> values;
  // Matches each statement on its own, also where several are joined by colons on one program
  // line.
  const std::regex statement("PALETTE ([0-9]+),([0-9]+)");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), statement);
       it != std::sregex_iterator(); ++it) {
    values[std::stoi((*it)[1])] = std::stoll((*it)[2]);
  }
  return values;
}

TEST(BasicProgramTest, PaletteStatementsCarryThePicturesColours) {
  for (const ModeTableRow& mode : ModeTable()) {
    SCOPED_TRACE(mode.digit);
    ColourTables tables = StartTables(mode);
    std::map<int, std::int64_t> expected;
    if (mode.HasColourTables()) {
      // The first and last entries get colours of their own, so a loop that stops short at either
      // end is noticed.
      tables.rgbValues[0] = {1, 2, 3};
      tables.rgbValues[255] = {63, 0, 40};
      for (int i = 0; i < 256; ++i) {
        const Rgb6& c = tables.rgbValues[static_cast<std::size_t>(i)];
        // Red is the lowest byte, then green, then blue: {63, 0, 40} becomes 63 + 40 * 65536 =
        // 2621503.
        expected[i] = c[0] + 256 * c[1] + 65536 * c[2];
      }
      // Written out by hand to check the formula above against a known sum, 197121.
      EXPECT_EQ(expected[0], 1 + 2 * 256 + 3 * 65536);
    } else {
      for (int i = 0; i <= mode.maxColour; ++i) {
        const std::int32_t value = tables.paletteValues[static_cast<std::size_t>(i)];
        // A zero entry means no statement is expected for that attribute.
        if (value != 0) expected[i] = value;
      }
    }
    const BasicProgram program =
        MakeBasicProgram(PictureOf(mode, tables, EveryColourPicture(mode)), "P.SCN", "P");
    EXPECT_EQ(PaletteStatementsOf(program.text), expected);
    // Every line short enough for GW-BASIC's 255-character lines.
    std::size_t start = 0;
    // The length leaves out the line end itself. Text after the last line end would not be
    // measured.
    for (std::size_t end; (end = program.text.find("\r\n", start)) != std::string::npos;
         start = end + 2) {
      EXPECT_LT(end - start, 255u);
    }
  }
}

TEST(BasicProgramTest, ANameThatCannotStandInAStringIsRefused) {
  const ModeTableRow& mode = ModeOfDigit(1);
  const ScreenPicture picture = PictureOf(mode, StartTables(mode), EveryColourPicture(mode));
  // A quote inside the name would end the string of the BLOAD statement early.
  EXPECT_THROW(MakeBasicProgram(picture, "a.scn", "A\"B"), ConvertError);
  EXPECT_THROW(MakeBasicProgram(picture, "a.scn", ""), ConvertError);
  // The header announces 10 bytes but only one follows, so the image must be refused.
  EXPECT_THROW(BsaveBytes(std::vector<std::uint8_t>{0xFD, 0, 0xB8, 0, 0, 10, 0, 1}), ConvertError);
}

// Runs the converter in this process. The normal output is dropped, and err is replaced on each
// call, so it holds the messages of the latest run only.
int RunCommand(std::vector<std::string_view> arguments, std::string& err) {
  std::ostringstream out;
  std::ostringstream errors;
  const int status = RunConvertCommand(arguments, out, errors);
  err = errors.str();
  return status;
}

TEST(BasicProgramTest, TheConverterWritesTheProgramAndItsImagesBesideIt) {
  const support::TempFolder dir;
  const ModeTableRow& mode = ModeOfDigit(4);
  const ScreenPicture picture = PictureOf(mode, StartTables(mode), EveryColourPicture(mode));
  support::WriteBytes(dir / "pic.scn", EncodePicture(picture));
  const std::string input = (dir / "pic.scn").string();
  const std::string output = (dir / "SHOW.BAS").string();
  std::string err;
  // The program takes its image names from the output file, SHOW, and the name in its REM line
  // from the input file without the folder.
  ASSERT_EQ(RunCommand({input, output}, err), 0) << err;
  // The picture read back from its own file, cursor and all, gives the same program.
  const BasicProgram expected =
      MakeBasicProgram(ReadScreenPicture(support::ReadBytes(dir / "pic.scn")), "pic.scn", "SHOW");
  const std::vector<std::uint8_t> text = support::ReadBytes(dir / "SHOW.BAS");
  EXPECT_EQ(std::string(text.begin(), text.end()), expected.text);
  for (std::size_t k = 0; k < expected.images.size(); ++k) {
    EXPECT_EQ(support::ReadBytes(dir / BasicImageName("SHOW", k)), expected.images[k]) << k;
  }
  // One number past the last image: no extra image file may be written.
  EXPECT_FALSE(fs::exists(dir / BasicImageName("SHOW", expected.images.size())));

  // A damaged screen file: one line of error, nothing written.
  support::WriteBytes(dir / "bad.scn", {1, 2, 3});
  const std::string bad = (dir / "bad.scn").string();
  const std::string badOutput = (dir / "BAD.BAS").string();
  // Three bytes are no screen file. The run must fail, name the input in its message and leave
  // neither program nor image behind.
  EXPECT_EQ(RunCommand({bad, badOutput}, err), kConvertFailed);
  EXPECT_NE(err.find("bad.scn"), std::string::npos) << err;
  EXPECT_FALSE(fs::exists(dir / "BAD.BAS"));
  EXPECT_FALSE(fs::exists(dir / "BAD0.BSV"));
}

// PC-BASIC runs the program, which saves the video memory back before leaving; the
// saved memory must be the picture pixel by pixel.
std::string PcBasic() {
  // The first folder with an executable wins; an empty result tells the caller to skip the test.
  for (const char* dir : {"/usr/bin", "/usr/local/bin"}) {
    const fs::path path = fs::path(dir) / "pcbasic";
    if (access(path.c_str(), X_OK) == 0) return path.string();
  }
  return {};
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened gives an empty vector, so the caller checks first that it exists.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(BasicProgramTest, PcBasicShowsThePictureOfModesOneToFive) {
  const std::string pcbasic = PcBasic();
  if (pcbasic.empty()) GTEST_SKIP() << "pcbasic is not installed";
  // mkdtemp writes the final name over the X characters, so this must be a writable array and not
  // a pointer to a literal.
  char pattern[] = "/tmp/vellamor-basic-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const fs::path dir(pattern);
  for (int digit = 1; digit <= 5; ++digit) {
    SCOPED_TRACE(digit);
    const ModeTableRow& mode = ModeOfDigit(digit);
    ColourTables tables = StartTables(mode);
    // One attribute gets a changed colour, so the PALETTE line is run too. The comparison below is
    // on attributes, which a palette change must leave alone.
    tables.paletteValues[1] = digit == 5 ? 36 : 4;
    const ScreenPicture picture = PictureOf(mode, tables, EveryColourPicture(mode));
    const fs::path run = dir / std::to_string(digit);
    // A home folder of its own keeps the interpreter's settings inside the temporary folder.
    fs::create_directories(run / "home");
    // This ending makes the program save the video memory to files instead of only showing the
    // picture.
    const BasicProgram program =
        MakeBasicProgram(picture, "PIC.SCN", "PIC", BasicEnding::kSaveMemory);
    WriteBytes(run / "PIC.BAS", program.text);
    for (std::size_t k = 0; k < program.images.size(); ++k) {
      const std::vector<std::uint8_t>& image = program.images[k];
      WriteBytes(run / BasicImageName("PIC", k), std::string(image.begin(), image.end()));
    }
    // timeout only guards against a hang of the interpreter.
    const std::string command = "cd '" + run.string() + "' && HOME='" + (run / "home").string() +
                                "' timeout 120 '" + pcbasic +
                                "' PIC.BAS -n --video=vga </dev/null >output.txt 2>&1";
    // A hang fails here as well, since timeout then ends with a nonzero status. A failed ASSERT
    // leaves before remove_all, so the folder stays for inspection.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::vector<std::vector<std::uint8_t>> memory;
    for (std::size_t k = 0; k < program.images.size(); ++k) {
      // The saved images are named PICS and the loaded ones PIC, so a file the test wrote itself
      // cannot pass for a saved one.
      const fs::path saved = run / BasicImageName("PICS", k);
      ASSERT_TRUE(fs::exists(saved)) << saved;
      memory.push_back(BsaveBytes(ReadBytes(saved)));
    }
    const std::vector<std::uint8_t> shown = PictureOfVideoMemory(mode, memory);
    // The loop below indexes both vectors with one counter, so their sizes must agree first.
    ASSERT_EQ(shown.size(), picture.attributes.size());
    std::size_t differing = 0;
    // Counting gives one message per mode instead of one for each wrong pixel.
    for (std::size_t i = 0; i < shown.size(); ++i) differing += shown[i] != picture.attributes[i];
    EXPECT_EQ(differing, 0u);
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace vellamor
