// Colour choice of the converter: a photograph-like image in the 256-colour and the
// 16-of-64 modes, the palettes of the 4- and 2-colour modes, the black pitfalls of
// "not set", error diffusion, and fitting a larger image.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "convert/conversions.h"
#include "convert/convert_error.h"
#include "convert/palette_choice.h"
#include "platform/palette_tables.h"
#include "platform/render_rgb.h"
#include "tests/convert_fixture.h"

namespace vellamor {
namespace {

using support::AsPng;
using support::MeanBlurredError;
using support::MeanColourError;
using support::PhotoLikeImage;
using support::ShownImage;

std::uint32_t Standard(int n) {
  return DacColourRgb(StandardColours()[static_cast<std::size_t>(n)]);
}

// Bounds in OKLab distance x 100 (a just noticeable difference is about 2).
constexpr double kVgaMeanErrorBound = 3.0;
constexpr double kEgaMeanErrorBound = 8.0;
// Error diffusion trades pixel error for a truer mean over an area.
constexpr double kEgaDitheredMeanErrorBound = 11.0;

TEST(ConvertPhotoToVga, AtMost256ColoursCloseToTheImage) {
  const ModeTableRow& mode = ModeOfDigit(6);
  const RgbImage photo = PhotoLikeImage(320, 200);
  const ScreenPicture plain =
      ConvertImage(AsPng(photo), mode, Dithering::kNone, Fitting::kExactSize);
  const ScreenPicture dithered =
      ConvertImage(AsPng(photo), mode, Dithering::kErrorDiffusion, Fitting::kExactSize);
  std::set<std::uint8_t> used(plain.attributes.begin(), plain.attributes.end());
  EXPECT_LE(used.size(), 256u);
  EXPECT_GT(used.size(), 200u);  // a photograph needs nearly all of them
  for (std::size_t i = 0; i < 256; ++i) {
    for (const std::uint8_t c : plain.tables.rgbValues[i]) ASSERT_LE(c, 63);
    const auto& rgb = plain.tables.rgbValues[i];
    EXPECT_EQ(plain.tables.paletteValues[i], rgb[0] + 256 * rgb[1] + 65536 * rgb[2]);
  }
  const double error = MeanColourError(photo, ShownImage(plain));
  RecordProperty("mean_error_x100", std::to_string(error));
  EXPECT_LT(error, kVgaMeanErrorBound);
  const double blurredPlain = MeanBlurredError(photo, ShownImage(plain));
  const double blurredDithered = MeanBlurredError(photo, ShownImage(dithered));
  RecordProperty("blurred_plain_x100", std::to_string(blurredPlain));
  RecordProperty("blurred_dithered_x100", std::to_string(blurredDithered));
  EXPECT_LT(blurredDithered, blurredPlain);
}

TEST(ConvertPhotoToEga64, SixteenValuesOfSixtyFourEachUsed) {
  const ModeTableRow& mode = ModeOfDigit(5);
  const RgbImage photo = PhotoLikeImage(640, 350, 11);
  for (const Dithering dithering : {Dithering::kNone, Dithering::kErrorDiffusion}) {
    const ScreenPicture picture = ConvertImage(AsPng(photo), mode, dithering, Fitting::kExactSize);
    const std::vector<std::int32_t>& values = picture.tables.paletteValues;
    ASSERT_EQ(values.size(), 16u);
    EXPECT_EQ(std::set<std::int32_t>(values.begin(), values.end()).size(), 16u);
    for (std::size_t i = 0; i < 16; ++i) {
      EXPECT_TRUE(values[i] >= 0 && values[i] <= 63) << values[i];
      if (i > 0) {
        EXPECT_NE(values[i], 0) << "0 on attribute " << i << " would not show black";
      }
    }
    std::set<std::uint8_t> used(picture.attributes.begin(), picture.attributes.end());
    EXPECT_EQ(used.size(), 16u);
    const double error = MeanColourError(photo, ShownImage(picture));
    RecordProperty(dithering == Dithering::kNone ? "mean_error_x100" : "dithered_mean_error_x100",
                   std::to_string(error));
    EXPECT_LT(error,
              dithering == Dithering::kNone ? kEgaMeanErrorBound : kEgaDitheredMeanErrorBound);
    // Better than the start palette of the mode.
    ColourTables start = EmptyTables(mode);
    for (std::int32_t i = 0; i < 16; ++i) start.paletteValues[static_cast<std::size_t>(i)] = i;
    const std::vector<std::uint32_t> shown = ShownColours(mode, start);
    ScreenPicture fixed = picture;
    fixed.tables = start;
    fixed.attributes = MapToPalette(photo, shown, Dithering::kNone);
    if (dithering == Dithering::kNone) {
      EXPECT_LT(error, MeanColourError(photo, ShownImage(fixed)));
    }
  }
}

TEST(ConvertPaletteChoice, EgaBlackGoesToAttributeZero) {
  // Sixteen EGA colours with black among them but not first: 0 may only be stored on
  // attribute 0, where the default colour is black.
  const ModeTableRow& mode = ModeOfDigit(5);
  RgbImage image{640, 350, {}};
  const int values[] = {60, 33, 12, 0, 45, 54, 3, 7, 56, 63, 21, 42, 9, 18, 27, 36};
  for (int i = 0; i < 640 * 350; ++i)
    image.pixels.push_back(DacColourRgb(EgaColour(values[i % 16])));
  const ChosenPalette chosen = ChoosePalette(mode, image);
  EXPECT_TRUE(chosen.exact);
  EXPECT_EQ(chosen.tables.paletteValues[0], 0);
  // Start-palette colours keep their start attributes.
  EXPECT_EQ(chosen.tables.paletteValues[3], 3);
  EXPECT_EQ(chosen.tables.paletteValues[7], 7);
  EXPECT_EQ(chosen.tables.paletteValues[12], 12);
  EXPECT_EQ(chosen.shown[0], 0u);
}

TEST(ConvertPaletteChoice, CgaFourColourModeTakesTheBestCgaPaletteAndBackground) {
  const ModeTableRow& mode = ModeOfDigit(1);
  // Near-cyan, near-magenta and near-white on dark blue: palette 1 bright on blue.
  RgbImage image{320, 200, {}};
  const std::uint32_t colours[] = {0x60F0F0, 0xF060F0, 0xF0F0F0, 0x0000A0};
  for (int i = 0; i < 320 * 200; ++i) image.pixels.push_back(colours[(i / 7) % 4]);
  const ChosenPalette chosen = ChoosePalette(mode, image);
  EXPECT_FALSE(chosen.exact);
  EXPECT_EQ(chosen.tables.paletteValues, (std::vector<std::int32_t>{1, 11, 13, 15}));
  // Warm colours: green, red and brown, dark, on black.
  RgbImage warm{320, 200, {}};
  const std::uint32_t warmColours[] = {0x00A800, 0xB00000, 0xA05000, 0x000000};
  for (int i = 0; i < 320 * 200; ++i) warm.pixels.push_back(warmColours[(i / 5) % 4] + 0x010101);
  EXPECT_EQ(ChoosePalette(mode, warm).tables.paletteValues,
            (std::vector<std::int32_t>{0, 2, 4, 6}));
}

TEST(ConvertPaletteChoice, TwoColourModeIsBlackAndTheBestForeground) {
  const ModeTableRow& mode = ModeOfDigit(2);
  // Two colours, neither black: the background stays black, the foreground is the
  // nearer of the standard colours to the brighter mass.
  RgbImage image{640, 200, {}};
  for (int i = 0; i < 640 * 200; ++i) image.pixels.push_back(i % 3 == 0 ? 0x101010 : 0xF05050);
  const ChosenPalette chosen = ChoosePalette(mode, image);
  EXPECT_EQ(chosen.tables.paletteValues[0], 0);
  EXPECT_EQ(chosen.tables.paletteValues[1], 12);  // light red
  EXPECT_EQ(chosen.shown[0], 0u);
  // Black and white: exact, white stored as its own number.
  RgbImage bw{640, 200, {}};
  for (int i = 0; i < 640 * 200; ++i) bw.pixels.push_back(i % 2 ? 0xFFFFFF : 0);
  const ChosenPalette exact = ChoosePalette(mode, bw);
  EXPECT_TRUE(exact.exact);
  EXPECT_EQ(exact.tables.paletteValues, (std::vector<std::int32_t>{0, 15}));
}

TEST(ConvertPaletteChoice, SixteenColourModesKeepTheStandardColours) {
  const RgbImage photo = PhotoLikeImage(320, 200);
  const ChosenPalette chosen = ChoosePalette(ModeOfDigit(3), photo);
  for (std::int32_t i = 0; i < 16; ++i)
    EXPECT_EQ(chosen.tables.paletteValues[static_cast<std::size_t>(i)], i);
  EXPECT_EQ(chosen.shown[6], Standard(6));
}

TEST(ConvertPaletteChoice, FewColoursInTheVgaModeAreExactAtSixBits) {
  const ModeTableRow& mode = ModeOfDigit(6);
  RgbImage image{320, 200, {}};
  // 8-bit colours that are not 6-bit expansions: nearest register values.
  for (int i = 0; i < 320 * 200; ++i) image.pixels.push_back(i % 2 ? 0x817F02 : 0x000000);
  const ScreenPicture picture =
      ConvertImage(AsPng(image), mode, Dithering::kErrorDiffusion, Fitting::kExactSize);
  EXPECT_EQ(picture.tables.rgbValues[0], (Rgb6{0, 0, 0}));
  EXPECT_EQ(picture.tables.rgbValues[1], (Rgb6{32, 31, 0}));
  EXPECT_EQ(picture.attributes[1], 1);
  EXPECT_EQ(picture.attributes[2], 0);
}

TEST(ConvertFitting, LargerImageIsScaledDownCentredOnBlackKeepingItsShape) {
  const ModeTableRow& mode = ModeOfDigit(6);
  // A white 800 x 600 image (4:3) fills the 4:3 screen; an 800 x 300 one fills its width
  // and a quarter... half of its height as the monitor shows it.
  RgbImage square{800, 600, std::vector<std::uint32_t>(800 * 600, 0xFFFFFF)};
  const ScreenPicture full = ConvertImage(AsPng(square), mode, Dithering::kNone, Fitting::kFit);
  const RgbImage shownFull = ShownImage(full);
  EXPECT_TRUE(std::all_of(shownFull.pixels.begin(), shownFull.pixels.end(),
                          [](std::uint32_t c) { return c == 0xFFFFFF; }));
  RgbImage wide{800, 300, std::vector<std::uint32_t>(800 * 300, 0xFFFFFF)};
  const RgbImage shown =
      ShownImage(ConvertImage(AsPng(wide), mode, Dithering::kErrorDiffusion, Fitting::kFit));
  int whiteRows = 0;
  for (int y = 0; y < 200; ++y) whiteRows += shown.At(160, y) == 0xFFFFFF;
  EXPECT_EQ(whiteRows, 100);
  EXPECT_EQ(shown.At(160, 0), 0u);
  EXPECT_EQ(shown.At(160, 199), 0u);
  EXPECT_EQ(shown.At(0, 100), 0xFFFFFFu);
  // A small image is not enlarged.
  RgbImage small{100, 100, std::vector<std::uint32_t>(100 * 100, 0xFFFFFF)};
  const RgbImage smallShown =
      ShownImage(ConvertImage(AsPng(small), mode, Dithering::kNone, Fitting::kFit));
  int whiteColumns = 0;
  for (int x = 0; x < 320; ++x) whiteColumns += smallShown.At(x, 100) == 0xFFFFFF;
  EXPECT_EQ(whiteColumns, 100);
}

TEST(ConvertFitting, WrongSizeWithoutFitIsRefused) {
  RgbImage image{321, 200, std::vector<std::uint32_t>(321 * 200, 0)};
  EXPECT_THROW(ConvertImage(AsPng(image), ModeOfDigit(6), Dithering::kNone, Fitting::kExactSize),
               ConvertError);
}

}  // namespace
}  // namespace vellamor
