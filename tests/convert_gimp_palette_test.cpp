// GIMP palettes: the export as GIMP's format has it, imports of palettes made by hand
// in each mode, and the lines and palettes that are refused.
#include <gtest/gtest.h>

#include <sstream>

#include "convert/conversions.h"
#include "convert/convert_error.h"
#include "convert/gimp_palette.h"
#include "files/colour_file_layout.h"
#include "tests/convert_fixture.h"

namespace vellamor {
namespace {

// Splits on '\n' with getline, so a final newline adds no empty last line, blank lines inside the
// text stay as empty strings, and a '\r' would be kept.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(ConvertGimpPaletteExport, FollowsGimpsFormat) {
  const ModeTableRow& mode = ModeOfDigit(1);
  const std::vector<std::uint8_t> pal =
      EncodePaletteFile(mode, 160, 100, support::StartTables(mode));
  const std::string text = ColourFileToGimpPalette(pal, false, "sunset");
  const std::vector<std::string> lines = Lines(text);
  // Stops the test here if the text is shorter, because the checks below index the first lines
  // directly.
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0], "GIMP Palette");
  EXPECT_EQ(lines[1], "Name: sunset");
  EXPECT_EQ(lines[2], "Columns: 4");
  std::vector<std::string> colours;
  // Picks out the colour lines by elimination: blank lines, '#' comments and "Key: value" lines go
  // first. The "GIMP Palette" line has no colon, so it needs its own test. An attribute name
  // containing a colon would be dropped here too.
  for (const std::string& line : lines) {
    if (line.empty() || line[0] == '#' || line.find(':') != std::string::npos) continue;
    if (line == "GIMP Palette") continue;
    colours.push_back(line);
  }
  // Components are right-aligned to three characters and a tab precedes the name, so the
  // comparison pins the spacing as well as the colours.
  EXPECT_EQ(colours,
            (std::vector<std::string>{"  0   0   0\tAttribute 0", " 85 255 255\tAttribute 1",
                                      "255  85 255\tAttribute 2", "255 255 255\tAttribute 3"}));
  // The export reads back as the same colours.
  const GimpPalette parsed = ParseGimpPalette(text);
  ASSERT_EQ(parsed.colours.size(), 4u);
  // 85 is 0x55, so the exported " 85 255 255" must come back as 0x55FFFF.
  EXPECT_EQ(parsed.colours[1].rgb, 0x55FFFFu);
  EXPECT_EQ(parsed.colours[3].name, "Attribute 3");
  EXPECT_EQ(parsed.columns, 4);
}

TEST(ConvertGimpPaletteExport, PictureExportsItsPaletteInEveryMode) {
  for (const ModeTableRow& mode : ModeTable()) {
    // The flag passed to ColourFileToGimpPalette below tells it what the bytes are: true for a
    // picture file as here, false for a palette file as in the test above.
    const std::vector<std::uint8_t> scn = EncodePicture(
        support::PictureOf(mode, support::StartTables(mode), support::EveryColourPicture(mode)));
    const GimpPalette parsed = ParseGimpPalette(ColourFileToGimpPalette(scn, true, "pic"));
    EXPECT_EQ(parsed.colours.size(), support::Colours(mode)) << mode.digit;
    // Columns follow the number of colours up to 16 and stop there: a highest colour of 3 gives 4,
    // while 15 or more gives 16.
    EXPECT_EQ(parsed.columns, mode.maxColour >= 15 ? 16 : mode.maxColour + 1);
    // And back: the same palette file.
    const std::vector<std::uint8_t> pal =
        GimpPaletteToPaletteFile(ColourFileToGimpPalette(scn, true, "pic"), mode);
    EXPECT_EQ(DecodeColourTables(pal, mode).paletteValues, support::StartTables(mode).paletteValues)
        << mode.digit;
  }
}

TEST(ConvertGimpPaletteImport, HandMadePaletteWithCommentsNamesAndCrLf) {
  const std::string text =
      "GIMP Palette\r\nName: Hand made\r\n# made in a text editor\r\n\r\n"
      "255 0 0 Red\r\n  0\t255   0\tGreen leaf\r\n90 90 250\r\n";
  const GimpPalette parsed = ParseGimpPalette(text);
  EXPECT_EQ(parsed.name, "Hand made");
  ASSERT_EQ(parsed.colours.size(), 3u);
  // The components of this line are parted by spaces and a tab, and its name holds a space, so
  // neither separator may cut the name short.
  EXPECT_EQ(parsed.colours[1].name, "Green leaf");
  EXPECT_EQ(parsed.colours[2].rgb, 0x5A5AFAu);
  // The line ends in "\r\n", so a carriage return left on it would show up here as a name.
  EXPECT_TRUE(parsed.colours[2].name.empty());

  // Mode 3: nearest standard colours, the attributes past the entries not set.
  const ModeTableRow& ega = ModeOfDigit(3);
  const ColourTables tables = DecodeColourTables(GimpPaletteToPaletteFile(text, ega), ega);
  // By plain RGB distance 255,0,0 lies closer to dark red AA0000 (85² = 7225) than to light red
  // FF5555 (2 × 85² = 14450), so expecting 12 holds the match to something other than that
  // distance.
  EXPECT_EQ(tables.paletteValues[0], 12);  // light red
  EXPECT_EQ(tables.paletteValues[1], 10);  // light green
  EXPECT_EQ(tables.paletteValues[2], 9);   // light blue
  for (std::size_t i = 3; i < 16; ++i) EXPECT_EQ(tables.paletteValues[i], 0);

  // Mode 6: 6 bits a component, exact.
  const ModeTableRow& vga = ModeOfDigit(6);
  const ColourTables rgb = DecodeColourTables(GimpPaletteToPaletteFile(text, vga), vga);
  EXPECT_EQ(rgb.rgbValues[0], (Rgb6{63, 0, 0}));
  // 90 × 63 / 255 is 22.2 and gives 22; 250 × 63 / 255 is 61.8 and must give 62, not the 61 of a
  // truncated division.
  EXPECT_EQ(rgb.rgbValues[2], (Rgb6{22, 22, 62}));
  // Green and blue are 0 here, so a packed value of 63 shows that red occupies the lowest bits.
  EXPECT_EQ(rgb.paletteValues[0], 63);
}

TEST(ConvertGimpPaletteImport, BlackOnlyWhereTheModeCanShowIt) {
  const std::string text = "GIMP Palette\nName: blacks\n0 0 0 a\n0 0 0 b\n0 0 0 c\n0 0 0 d\n";
  // 16 of 64: attribute 0 takes black as 0; the others cannot store 0 (it would show
  // their default colour) and take the nearest colour they can show instead.
  const ModeTableRow& ega = ModeOfDigit(5);
  const ColourTables tables = DecodeColourTables(GimpPaletteToPaletteFile(text, ega), ega);
  EXPECT_EQ(tables.paletteValues[0], 0);
  // The exact substitute is left open; what matters is that entries b, c and d do not store 0,
  // although the palette asks for black.
  for (std::size_t i = 1; i < 4; ++i) EXPECT_NE(tables.paletteValues[i], 0) << i;
  const std::vector<std::uint32_t> shown = ShownColours(ega, tables);
  EXPECT_EQ(shown[0], 0u);
  EXPECT_NE(shown[3], 0x00AAAAu);  // not the default colour of attribute 3
  // 2 colours: attribute 1 is a standard colour number, white for white.
  const ModeTableRow& cga = ModeOfDigit(2);
  const ColourTables two =
      DecodeColourTables(GimpPaletteToPaletteFile("GIMP Palette\n0 0 0\n255 255 255\n", cga), cga);
  // Compares the whole vector, so the decoded table must also have exactly two entries.
  EXPECT_EQ(two.paletteValues, (std::vector<std::int32_t>{0, 15}));
}

// Returns the refusal message, or an empty string when the palette is accepted. Other exception
// types pass through and fail the calling test. The default mode 5 has 16 attributes, so the short
// texts below are not refused for their number of colours.
std::string ImportError(const std::string& text, int digit = 5) {
  try {
    GimpPaletteToPaletteFile(text, ModeOfDigit(digit));
  } catch (const ConvertError& e) {
    return e.what();
  }
  return "";
}

TEST(ConvertGimpPaletteImport, RefusesJunkAndTooManyEntries) {
  EXPECT_EQ(ImportError("JASC-PAL\n0100\n"), "not a GIMP palette (no \"GIMP Palette\" line)");
  EXPECT_EQ(ImportError(""), "not a GIMP palette (empty file)");
  EXPECT_EQ(ImportError("GIMP Palette\nName: x\n"), "the palette holds no colours");
  EXPECT_EQ(ImportError("GIMP Palette\n1 2 3\nhello there\n"),
            "line 3: not a colour line \"hello there\"");
  EXPECT_EQ(ImportError("GIMP Palette\n1 2\n"), "line 2: not a colour line \"1 2\"");
  // A whole number out of range gets its own message naming the value, while a missing or
  // malformed component, as in "1 2" or "1 2 3x", makes the line no colour line at all.
  EXPECT_EQ(ImportError("GIMP Palette\n1 2 300\n"), "line 2: colour component 300 outside 0..255");
  EXPECT_EQ(ImportError("GIMP Palette\n1 2 -3\n"), "line 2: colour component -3 outside 0..255");
  EXPECT_EQ(ImportError("GIMP Palette\n1 2 3x\n"), "line 2: not a colour line \"1 2 3x\"");
  EXPECT_EQ(ImportError("GIMP Palette\nColumns: many\n1 2 3\n"),
            "line 2: bad Columns line \"Columns: many\"");
  // Five equal entries count as five colours, since duplicates are not merged: too many for the 4
  // of mode 1 and the 2 of mode 2, but accepted by mode 6.
  std::string five = "GIMP Palette\n";
  for (int i = 0; i < 5; ++i) five += "1 2 3\n";
  EXPECT_EQ(ImportError(five, 1), "palette has 5 colours, mode 1 (CGA 320x200x4/16) has 4");
  EXPECT_EQ(ImportError(five, 2), "palette has 5 colours, mode 2 (CGA 640x200x2) has 2");
  EXPECT_EQ(ImportError(five, 6), "");
}

}  // namespace
}  // namespace vellamor
