// Round trips through the converter in every mode: a screen file to PNG and back keeps
// its picture cells and palette byte for byte; an image of colours the mode can show
// comes back from a screen file with the same pixels.
#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>

#include "convert/conversions.h"
#include "convert/png_reading.h"
#include "files/colour_file_layout.h"
#include "platform/palette_tables.h"
#include "platform/png_file.h"
#include "platform/render_rgb.h"
#include "tests/convert_fixture.h"

namespace vellamor {
namespace {

using support::Colours;

// Picks the colour tables for a case in both tests of ConvertScreenFileRoundTrip: kStart takes
// support::StartTables, kChanged takes ChangedTables below.
enum class PaletteKind { kStart, kChanged };

struct RoundTripCase {
  int digit;
  PaletteKind palette;
};
std::ostream& operator<<(std::ostream& out, const RoundTripCase& c) {
  return out << "mode " << c.digit << (c.palette == PaletteKind::kStart ? " start" : " changed");
}

// A palette a user might have set: other colours on every attribute, non-zero
// everywhere but on attribute 0 (where 0 is black).
ColourTables ChangedTables(const ModeTableRow& mode) {
  ColourTables tables = EmptyTables(mode);
  switch (mode.colourClass) {
    case ColourClass::kCga4:
      // The first value is the background; 10, 12, 14 is one of the foreground sets of the CGA
      // palettes.
      tables.paletteValues = {1, 10, 12, 14};
      break;
    case ColourClass::kCga2:
      tables.paletteValues = {0, 4};
      break;
    case ColourClass::kEga16:
      // Starts at 1 so that attribute 0 keeps what EmptyTables gave it. The values run from 15 on
      // attribute 1 down to 1 on attribute 15, so none repeats and none is 0.
      for (std::int32_t i = 1; i < 16; ++i)
        tables.paletteValues[static_cast<std::size_t>(i)] = 16 - i;
      break;
    case ColourClass::kEga64:
      for (std::int32_t i = 1; i < 16; ++i) {
        // The remainder is 0 to 62, so adding 1 keeps the value within 1 to 63 and never 0.
        // Attribute 1 gets 25 + 1 = 26, attribute 9 gets 65 % 63 + 1 = 3. As 5 and 63 share no
        // factor, the fifteen values all differ.
        tables.paletteValues[static_cast<std::size_t>(i)] = (20 + 5 * i) % 63 + 1;
      }
      break;
    case ColourClass::kVga256: {
      // The fixed seed gives the same palette on every run, so a failure can be repeated. Here
      // attribute 0 gets a random colour too.
      std::mt19937 random(3);
      for (std::size_t i = 0; i < 256; ++i) {
        // Each component is drawn in its own statement, which fixes the order of the draws; as
        // arguments of one call they could be evaluated in any order.
        const int r = static_cast<int>(random() % 64);
        const int g = static_cast<int>(random() % 64);
        const int b = static_cast<int>(random() % 64);
        tables.rgbValues[i] = {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                               static_cast<std::uint8_t>(b)};
        // The same colour is held twice, as three components and packed into one value. The two
        // must agree, since the round trip checks both tables.
        tables.paletteValues[i] = PackDacValue(r, g, b);
      }
      break;
    }
  }
  return tables;
}

class ConvertScreenFileRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(ConvertScreenFileRoundTrip, KeepsPictureCellsAndPalette) {
  const ModeTableRow& mode = ModeOfDigit(GetParam().digit);
  const ColourTables tables =
      GetParam().palette == PaletteKind::kStart ? support::StartTables(mode) : ChangedTables(mode);
  const std::vector<std::uint8_t> original =
      EncodePicture(support::PictureOf(mode, tables, support::EveryColourPicture(mode)));

  const std::vector<std::uint8_t> png = ScreenFileToPng(original, {});
  const PngImage decoded = DecodePng(png);
  // The indices matter as well as the colours: where two attributes show the same colour, RGB
  // pixels alone could not tell which one a cell held.
  ASSERT_TRUE(decoded.Indexed());
  EXPECT_EQ(decoded.palette.size(), Colours(mode));
  EXPECT_EQ(decoded.image.width, mode.width);
  EXPECT_EQ(decoded.image.height, mode.height);
  const std::vector<std::uint8_t> back =
      PngToScreenFile(png, mode, Dithering::kNone, Fitting::kExactSize);

  // Stops the test on a size mismatch, because std::equal below takes its length from the first
  // block only and would read past the end of a shorter second one.
  ASSERT_EQ(back.size(), original.size());
  const ScreenFileContent before = DecodeScreenFile(original, mode);
  const ScreenFileContent after = DecodeScreenFile(back, mode);
  EXPECT_TRUE(
      std::equal(before.imageBlock.begin(), before.imageBlock.end(), after.imageBlock.begin()))
      << "picture cells differ";
  // Compared with the tables the test set, not with the decoded original, so a value lost in
  // writing the first file shows up too.
  EXPECT_EQ(after.tables.paletteValues, tables.paletteValues);
  EXPECT_EQ(after.tables.rgbValues, tables.rgbValues);
  // A PNG carries no cursor position, so the file made from it is expected to have the cursor at
  // the centre.
  EXPECT_EQ(after.cursorX, CentreX(mode));
  EXPECT_EQ(after.cursorY, CentreY(mode));
}

// The PNG shows the picture in the window's colours.
TEST_P(ConvertScreenFileRoundTrip, PngShowsTheWindowsColours) {
  const ModeTableRow& mode = ModeOfDigit(GetParam().digit);
  const ColourTables tables =
      GetParam().palette == PaletteKind::kStart ? support::StartTables(mode) : ChangedTables(mode);
  const ScreenPicture picture = support::PictureOf(mode, tables, support::EveryColourPicture(mode));
  const PngImage decoded = DecodePng(ScreenFileToPng(EncodePicture(picture), {}));
  // The window's way: the tables applied to the adapter, the screen rendered.
  AdapterState adapter;
  GraphicsServices gfx(adapter);
  gfx.SetMode(mode.screenMode);
  // With colour tables every attribute is set, 0 values included. In the other modes a 0 is passed
  // over and the attribute keeps its colour from SetMode: for the values {0, 4} only attribute 1
  // is set.
  for (std::size_t i = 0; i < Colours(mode); ++i) {
    if (mode.HasColourTables()) {
      gfx.SetPalette(static_cast<int>(i), tables.paletteValues[i]);
    } else if (tables.paletteValues[i] != 0) {
      gfx.SetPalette(static_cast<int>(i), tables.paletteValues[i]);
    }
  }
  // The attributes go straight into the adapter, so this side of the comparison never passes
  // through a screen file or a PNG.
  adapter.pixels = picture.attributes;
  std::vector<std::uint32_t> window(adapter.pixels.size());
  RenderRgb(adapter, window.data());
  EXPECT_EQ(decoded.image.pixels, window);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ConvertScreenFileRoundTrip,
    ::testing::Values(
        RoundTripCase{1, PaletteKind::kStart}, RoundTripCase{1, PaletteKind::kChanged},
        RoundTripCase{2, PaletteKind::kStart}, RoundTripCase{2, PaletteKind::kChanged},
        RoundTripCase{3, PaletteKind::kStart}, RoundTripCase{3, PaletteKind::kChanged},
        RoundTripCase{4, PaletteKind::kStart}, RoundTripCase{4, PaletteKind::kChanged},
        RoundTripCase{5, PaletteKind::kStart}, RoundTripCase{5, PaletteKind::kChanged},
        RoundTripCase{6, PaletteKind::kStart}, RoundTripCase{6, PaletteKind::kChanged}));

// Colours each mode can show, as 0xRRGGBB: not the start palettes, so that the
// converter has to find them.
std::vector<std::uint32_t> ShowableColours(const ModeTableRow& mode) {
  // The order of the numbers only decides which pixels get which colour, as the image is written
  // as RGB and carries no palette.
  const auto standard = [](std::initializer_list<int> numbers) {
    std::vector<std::uint32_t> out;
    for (const int n : numbers)
      out.push_back(DacColourRgb(StandardColours()[static_cast<std::size_t>(n)]));
    return out;
  };
  switch (mode.colourClass) {
    case ColourClass::kCga4:
      return standard({0, 4, 2, 14});  // black, red, green, yellow: no CGA palette
    case ColourClass::kCga2:
      return standard({10, 0});  // light green on black
    case ColourClass::kEga16:
      return standard({15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0});
    case ColourClass::kEga64: {
      std::vector<std::uint32_t> out;
      // Sixteen different values. Black, 0, is among them but not first, while the test below
      // accepts a stored 0 on attribute 0 alone.
      for (const int v : {7, 56, 63, 21, 42, 9, 18, 27, 36, 0, 45, 54, 3, 12, 33, 60}) {
        out.push_back(DacColourRgb(EgaColour(v)));
      }
      return out;
    }
    case ColourClass::kVga256: {
      std::vector<std::uint32_t> out;
      // The size of the list ends the loop, not i: a std::uint8_t wraps from 255 to 0, so a test
      // of i < 256 would never fail.
      for (std::uint8_t i = 0; out.size() < 256; ++i) {
        // Red and green repeat every 64 steps; the i / 64 in blue keeps the 256 colours distinct.
        // For i = 1 the components are 1, 7, 13, and for i = 65 they are 1, 7, 14.
        out.push_back(DacColourRgb({static_cast<std::uint8_t>(i % 64),
                                    static_cast<std::uint8_t>((i * 7) % 64),
                                    static_cast<std::uint8_t>((i * 13 + i / 64) % 64)}));
      }
      return out;
    }
  }
  // The list must not be empty for a mode under test, as the caller takes a remainder by its size.
  return {};
}

class ConvertImageRoundTrip : public ::testing::TestWithParam<int> {};

TEST_P(ConvertImageRoundTrip, ImageOfShowableColoursKeepsItsPixels) {
  const ModeTableRow& mode = ModeOfDigit(GetParam());
  const std::vector<std::uint32_t> colours = ShowableColours(mode);
  const std::vector<std::uint8_t> pattern = support::EveryColourPicture(ModeOfDigit(6));
  RgbImage image{mode.width, mode.height, {}};
  for (int y = 0; y < mode.height; ++y) {
    for (int x = 0; x < mode.width; ++x) {
      // Scatters the colours so that neighbours differ in an irregular way. With 16 colours, x =
      // 15 and y = 10 give 465 + 170 + 2 * 10 / 5 = 639, and 639 % 16 = 15. In the top row only x
      // * 31 counts, and as 31 is odd and the lists hold 2, 4, 16 or 256 colours, it steps through
      // all of them before repeating.
      const std::size_t k = (static_cast<std::size_t>(x) * 31 + static_cast<std::size_t>(y) * 17 +
                             static_cast<std::size_t>(x / 7 * y / 5)) %
                            colours.size();
      image.pixels.push_back(colours[k]);
    }
  }
  const std::vector<std::uint8_t> png = EncodeRgbPng(mode.width, mode.height, image.pixels);
  // Colours the mode shows exactly leave no error to spread, so dithering has to give the same
  // pixels as plain mapping.
  for (const Dithering dithering : {Dithering::kNone, Dithering::kErrorDiffusion}) {
    const std::vector<std::uint8_t> screen =
        PngToScreenFile(png, mode, dithering, Fitting::kExactSize);
    const PngImage back = DecodePng(ScreenFileToPng(screen, {}));
    // Only pixels are compared: the converter is free to put the colours on other attributes than
    // the list's order suggests.
    EXPECT_EQ(back.image.pixels, image.pixels) << "mode " << GetParam();
    // Outside the 256-colour mode, 0 is stored on attribute 0 only.
    const ColourTables tables = DecodeColourTables(screen, mode);
    if (!mode.HasColourTables()) {
      for (std::size_t i = 1; i < tables.paletteValues.size(); ++i) {
        EXPECT_NE(tables.paletteValues[i], 0) << "attribute " << i;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, ConvertImageRoundTrip, ::testing::Values(1, 2, 3, 4, 5, 6));

TEST(ConvertScaling, ScaleAndAspectRepeatPixelsAndNearestRows) {
  const ModeTableRow& mode = ModeOfDigit(1);
  const std::vector<std::uint8_t> original = EncodePicture(
      support::PictureOf(mode, support::StartTables(mode), support::EveryColourPicture(mode)));
  const PngImage plain = DecodePng(ScreenFileToPng(original, {}));
  const PngImage big = DecodePng(ScreenFileToPng(original, {3, false}));
  ASSERT_EQ(big.image.width, 960);
  ASSERT_EQ(big.image.height, 600);
  // The steps 7 and 5 share no factor with the scale 3, so the samples fall on every position
  // within the 3 x 3 blocks.
  for (int y = 0; y < 600; y += 7) {
    for (int x = 0; x < 960; x += 5) ASSERT_EQ(big.image.At(x, y), plain.image.At(x / 3, y / 3));
  }
  // With the aspect asked for, the width is still 320 * 2, but the height becomes 480 instead of
  // 200 * 2 = 400, a 4:3 picture.
  const PngImage shaped = DecodePng(ScreenFileToPng(original, {2, true}));
  ASSERT_EQ(shaped.image.width, 640);
  ASSERT_EQ(shaped.image.height, 480);
  // 200 rows over 480: each output row shows the source row under its centre.
  for (int y = 0; y < 480; ++y) {
    // The centre of row y is y + 1/2, so the source row is (y + 1/2) * 200 / 480, doubled above
    // and below to stay in integers. Row 0 gives 0, row 2 gives 1000 / 960 = 1, and row 479 gives
    // 199, the last one.
    const int source = (2 * y + 1) * 200 / 960;
    // Column 11 at scale 2 comes from source column 5.
    ASSERT_EQ(shaped.image.At(11, y), plain.image.At(5, source)) << "row " << y;
  }
  const ModeTableRow& tall = ModeOfDigit(5);
  const PngImage ega = DecodePng(
      ScreenFileToPng(EncodePicture(support::PictureOf(tall, support::StartTables(tall),
                                                       support::EveryColourPicture(tall))),
                      {1, true}));
  EXPECT_EQ(ega.image.width, 640);
  EXPECT_EQ(ega.image.height, 480);
}

}  // namespace
}  // namespace vellamor
