// The converter's indexed pictures for other programs: every mode written as PCX, IFF
// (ILBM and PBM), GIF and BMP, read back by the converter's own reader (SDL_image and
// giflib) and by ImageMagick to the very attributes and the colours the screen shows.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "convert/conversions.h"
#include "convert/mode_colours.h"
#include "convert/picture_reading.h"
#include "core/editor_state.h"
#include "tests/convert_fixture.h"
#include "tests/editor_fixture.h"
#include "tests/picture_files.h"

namespace vellamor {
namespace {

namespace fs = std::filesystem;
using support::Bytes;
using support::ReadBytes;
using support::TempFolder;
using support::WriteBytes;

// Tables far from the mode's start: each attribute holds another of the values it can,
// the 256-colour mode's DAC a spread of every component.
ColourTables VariedTables(const ModeTableRow& mode) {
  // Entries the code below doesn't overwrite keep the mode's start values.
  ColourTables tables = support::StartTables(mode);
  if (mode.HasColourTables()) {
    for (std::size_t i = 0; i < 256; ++i) {
      // Entry 1 becomes (7, 62, 18). Since 7 and 13 are odd, each component runs through all of 0
      // to 63 in any 64 consecutive entries, but the triples repeat after 64: entry 65 is (7, 62,
      // 18) again. A writer that merged equal colours would therefore change the attributes and
      // fail the comparison.
      const Rgb6 c{static_cast<std::uint8_t>((i * 7) % 64), static_cast<std::uint8_t>(63 - i % 64),
                   static_cast<std::uint8_t>((i * 13 + 5) % 64)};
      tables.rgbValues[i] = c;
      // Both tables are filled from the same colour so that the packed value and the three
      // components agree.
      tables.paletteValues[i] = PackDacValue(c[0], c[1], c[2]);
    }
    return tables;
  }
  for (int i = 0; i <= mode.maxColour; ++i) {
    const std::vector<ColourChoice> choices = AttributeChoices(mode, i);
    // The remainder keeps the index inside a list of any length except zero. With 16 choices,
    // attributes 0, 1, 2 and 3 would take choices 3, 8, 13 and 2.
    tables.paletteValues[static_cast<std::size_t>(i)] =
        choices[static_cast<std::size_t>(i * 5 + 3) % choices.size()].value;
  }
  return tables;
}

// One kind of output, the second half of each test parameter.
struct Written {
  std::string format;  // the output's extension
  // Put on the command line as it stands, after the output's name; empty for the format's default
  // form.
  std::string options;
};

// Test names may not hold the dashes of an option, so any options at all become the suffix "_pbm".
// A second option for the same format would need a suffix of its own, or two tests would share a
// name.
std::string Name(const Written& w) {
  return w.format + (w.options.empty() ? "" : "_pbm");
}

// GoogleTest finds this by argument-dependent lookup and prints the name in failure messages
// instead of the object's bytes.
void PrintTo(const Written& w, std::ostream* out) {
  *out << Name(w);
}

// The parameter pairs a mode's menu digit with an output form.
class ConvertWriters : public ::testing::TestWithParam<std::tuple<int, Written>> {};

TEST_P(ConvertWriters, ReadBackToTheAttributesAndTheShownColours) {
  const ModeTableRow& mode = ModeOfDigit(std::get<0>(GetParam()));
  const Written& written = std::get<1>(GetParam());
  TempFolder dir;
  const ScreenPicture picture =
      support::PictureOf(mode, VariedTables(mode), support::EveryColourPicture(mode));
  WriteBytes(dir / "pic.scn", EncodePicture(picture));
  // The expected colours come from the screen file as read back, since that file is what the
  // converter is given, not the tables made above.
  const ScreenPicture stored = ReadScreenPicture(ReadBytes(dir / "pic.scn"));
  const std::vector<std::uint32_t> shown = ShownColours(mode, stored.tables);
  const std::string out = "out." + written.format;
  const support::CommandRun run =
      support::RunConvert(dir, "pic.scn " + out + " " + written.options);
  ASSERT_EQ(run.status, 0) << run.err;

  const PngImage read = DecodePicture(ReadBytes(dir / out));
  ASSERT_EQ(read.image.width, mode.width);
  ASSERT_EQ(read.image.height, mode.height);
  // Equal indices mean the writer kept the attribute numbers; matching colours under a reordered
  // palette wouldn't pass.
  EXPECT_EQ(read.indices, picture.attributes);
  // The palette read may be longer than the mode's colours. Only its leading entries are compared,
  // and this check keeps the loop inside it.
  ASSERT_GE(read.palette.size(), shown.size());
  for (std::size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(read.palette[i], shown[i]) << i;

  if (written.format == "lbm") {
    // ImageMagick reads no IFF; the header says the pixel's shape on a 4:3 screen.
    const Bytes bytes = ReadBytes(dir / out);
    // The checks below read up to byte 35. Bytes 8 to 11 hold the FORM type, after "FORM" and its
    // four-byte length; bytes 34 and 35 are the aspect pair when the BMHD chunk comes first.
    ASSERT_GT(bytes.size(), 36u);
    EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 12),
              written.options.empty() ? "ILBM" : "PBM ");
    const int xAspect = bytes[34];
    const int yAspect = bytes[35];
    // Width times xAspect must be to height times yAspect as 4 is to 3. For 320x200 a ratio of 5:6
    // fits: 5 * 320 * 3 and 6 * 200 * 4 are both 4800.
    EXPECT_EQ(xAspect * mode.width * 3, yAspect * mode.height * 4) << xAspect << ":" << yAspect;
    return;
  }
  // The converter's own reader has already been checked by now, so a skip loses only the second
  // opinion.
  if (support::ShellStatus("convert -version >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "no ImageMagick";
  // The raw output has no header, just three bytes a pixel in row order, which the size check and
  // the indexing below rely on.
  ASSERT_EQ(support::ShellStatus("cd '" + dir.Path().string() + "' && convert " + out +
                                 " -depth 8 rgb:magick.rgb 2>/dev/null"),
            0);
  const Bytes rgb = ReadBytes(dir / "magick.rgb");
  ASSERT_EQ(rgb.size(), picture.attributes.size() * 3);
  std::size_t wrong = 0;
  for (std::size_t p = 0; p < picture.attributes.size(); ++p) {
    const std::uint32_t colour = shown[picture.attributes[p]];
    const std::uint32_t got =
        (std::uint32_t{rgb[3 * p]} << 16) | (std::uint32_t{rgb[3 * p + 1]} << 8) | rgb[3 * p + 2];
    // The count rises only for a differing pixel, and only the first one is reported, so a wholly
    // wrong picture gives one message and a total.
    if (got != colour && wrong++ == 0) ADD_FAILURE() << "pixel " << p << ": " << std::hex << got;
  }
  EXPECT_EQ(wrong, 0u);
  // ImageMagick sees an indexed picture whose colour table begins with the palette.
  const std::string type =
      "cd '" + dir.Path().string() + "' && identify -format '%r' " + out + " | grep -q PseudoClass";
  // The pipeline's status is that of grep, so 0 means the word was found.
  EXPECT_EQ(support::ShellStatus(type), 0) << type;
}

// Range leaves out its end, so the digits are 1 to 6; with five output forms that makes 30 tests.
INSTANTIATE_TEST_SUITE_P(
    EveryModeAndFormat, ConvertWriters,
    ::testing::Combine(::testing::Range(1, 7),
                       ::testing::Values(Written{"pcx", ""}, Written{"bmp", ""}, Written{"gif", ""},
                                         Written{"lbm", ""}, Written{"lbm", "--pbm"})),
    [](const auto& testInfo) {
      // Gives names such as Mode3_lbm_pbm, which must be unique within the suite.
      return "Mode" + std::to_string(std::get<0>(testInfo.param)) + "_" +
             Name(std::get<1>(testInfo.param));
    });

TEST(ConvertWritersBack, SixteenColourPicturesComeBackIntoModeFiveExactly) {
  const ModeTableRow& mode = ModeOfDigit(5);
  TempFolder dir;
  const ScreenPicture picture =
      support::PictureOf(mode, VariedTables(mode), support::EveryColourPicture(mode));
  WriteBytes(dir / "pic.scn", EncodePicture(picture));
  const ScreenPicture stored = ReadScreenPicture(ReadBytes(dir / "pic.scn"));
  for (const char* options : {"pic.scn out.pcx", "pic.scn out.lbm", "pic.scn out.iff --pbm"}) {
    SCOPED_TRACE(options);
    ASSERT_EQ(support::RunConvert(dir, options).status, 0);
    // "pic.scn " takes eight characters and each output name seven, so this cuts out "out.pcx" and
    // its like. A new entry in the list must keep both lengths.
    const std::string out = std::string(options).substr(8, 7);
    ASSERT_EQ(support::RunConvert(dir, out + " back.scn --mode 5").status, 0);
    const ScreenPicture back = ReadScreenPicture(ReadBytes(dir / "back.scn"));
    EXPECT_EQ(back.attributes, picture.attributes);
    // Compared as the colours shown, not as raw palette values.
    EXPECT_EQ(ShownColours(mode, back.tables), ShownColours(mode, stored.tables));
  }
}

TEST(ConvertWritersBatch, ToWritesEachBesideItselfAndRefusesWhatItCannot) {
  TempFolder dir;
  for (int digit : {1, 6}) {
    const ModeTableRow& mode = ModeOfDigit(digit);
    WriteBytes(dir / ("m" + std::to_string(digit) + ".scn"),
               EncodePicture(support::PictureOf(mode, VariedTables(mode),
                                                support::EveryColourPicture(mode))));
  }
  for (const char* format : {"pcx", "lbm", "gif", "bmp"}) {
    SCOPED_TRACE(format);
    const support::CommandRun run =
        support::RunConvert(dir, std::string("--to ") + format + " m1.scn m6.scn");
    ASSERT_EQ(run.status, 0) << run.err;
    for (const char* stem : {"m1", "m6"}) {
      const std::string name = std::string(stem) + "." + format;
      // The file "single" is overwritten for each stem, so it must be compared before the next
      // conversion. Equal bytes show that the batch form writes what a single conversion does.
      ASSERT_EQ(support::RunConvert(dir, std::string(stem) + ".scn single." + format).status, 0);
      EXPECT_EQ(ReadBytes(dir / name), ReadBytes(dir / ("single." + std::string(format))));
    }
  }
  // An option that doesn't suit the format ends with status 2 and names the option, while the
  // damaged input below ends with status 1.
  const support::CommandRun pbm = support::RunConvert(dir, "m1.scn m1b.pcx --pbm");
  EXPECT_EQ(pbm.status, 2);
  EXPECT_NE(pbm.err.find("--pbm"), std::string::npos) << pbm.err;
  EXPECT_FALSE(fs::exists(dir / "m1b.pcx"));

  // A damaged screen file: one line naming it, nothing written.
  Bytes damaged = ReadBytes(dir / "m1.scn");
  damaged.resize(damaged.size() / 2);
  WriteBytes(dir / "cut.scn", damaged);
  for (const char* format : {"pcx", "lbm", "gif", "bmp"}) {
    const support::CommandRun run = support::RunConvert(dir, std::string("cut.scn cut.") + format);
    EXPECT_EQ(run.status, 1) << format;
    // Searching backwards from position 0 can match only at the start, so this tests the message's
    // prefix.
    EXPECT_EQ(run.err.rfind("vellamor-convert: cut.scn: ", 0), 0u) << run.err;
    EXPECT_FALSE(fs::exists(dir / ("cut." + std::string(format))));
  }
}

}  // namespace
}  // namespace vellamor
