// The converter's pictures as the eye judges them: the measures themselves (CIEDE2000,
// the eye space), the gamut that error diffusion keeps to, palettes chosen by the
// error of the picture they give, the 256-colour mode dithering whenever asked, and
// converted pictures that keep their shapes in every mode, dithered and not, on
// synthetic pictures and on Debian's photographs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "convert/colour_science.h"
#include "convert/conversions.h"
#include "convert/mode_colours.h"
#include "convert/palette_choice.h"
#include "convert/palette_gamut.h"
#include "platform/palette_tables.h"
#include "platform/render_rgb.h"
#include "tests/convert_fixture.h"
#include "tests/convert_picture_measures.h"
#include "tests/convert_test_pictures.h"

namespace vellamor {
namespace {

using support::AsPng;
using support::EdgeCorrelation;
using support::MeanDe2000;
using support::ShownImage;

// Dark grey vertical stripes of many widths under a soft light from the middle, as a
// striped desktop background composited on black: every colour is grey.
RgbImage GreyStripes(int width, int height) {
  RgbImage image{width, height, {}};
  for (int y = 0; y < height; ++y) {
    const double light = 1 - 0.6 * std::abs(y - height / 2.0) / (height / 2.0);
    for (int x = 0; x < width; ++x) {
      const double u = static_cast<double>(x) / width;
      const double stripes = 0.5 + 0.3 * std::sin(u * 83) + 0.2 * std::sin(u * 19 + 1);
      const auto g = static_cast<std::uint32_t>(std::clamp(24 + 120 * stripes * light, 0.0, 255.0));
      image.pixels.push_back(g << 16 | g << 8 | g);
    }
  }
  return image;
}

// Bright warm shapes, as in a close-up of a flower: an orange gradient with a dark
// disc, a yellow bar and a deep red triangle.
RgbImage WarmShapes(int width, int height) {
  RgbImage image{width, height, {}};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const double u = static_cast<double>(x) / width;
      const double v = static_cast<double>(y) / height;
      double r = 255 - 60 * v;
      double g = 150 - 100 * v - 30 * u;
      double b = 32 - 20 * v;
      const double dx = u - 0.25;
      const double dy = (v - 0.5) * height / width;
      if (dx * dx + dy * dy < 0.12 * 0.12) {
        r = 70, g = 20, b = 8;
      } else if (u > 0.5 && u < 0.65 && v > 0.2 && v < 0.8) {
        r = 255, g = 210, b = 60;
      } else if (u > 0.75 && v > 0.15 + 0.5 * (u - 0.75) && v < 0.85 - 0.5 * (u - 0.75)) {
        r = 150, g = 30, b = 10;
      }
      const auto c = [](double value) {
        return static_cast<std::uint32_t>(std::clamp(value, 0.0, 255.0));
      };
      image.pixels.push_back(c(r) << 16 | c(g) << 8 | c(b));
    }
  }
  return image;
}

bool Dithered(Dithering dithering) {
  return dithering == Dithering::kErrorDiffusion;
}

// The image mapped to a palette by the converter's own mapping, in the palette's colours.
RgbImage Mapped(const RgbImage& image, const std::vector<std::uint32_t>& palette,
                Dithering dithering) {
  RgbImage out{image.width, image.height, {}};
  for (const std::uint8_t i : MapToPalette(image, palette, dithering)) {
    out.pixels.push_back(palette[i]);
  }
  return out;
}

// --- The measures ---------------------------------------------------------------

struct De2000Pair {
  Cielab x;
  Cielab y;
  double difference;
};

TEST(ConvertMeasures, CieDe2000OfPublishedPairs) {
  // Pairs from Sharma, Wu and Dalal's test data for CIEDE2000, among them the ones
  // that catch a wrong hue mean, a wrong hue difference and a missing a* stretch.
  const De2000Pair pairs[] = {
      {{50.0, 2.6772, -79.7751}, {50.0, 0.0, -82.7485}, 2.0425},
      {{50.0, 3.1571, -77.2803}, {50.0, 0.0, -82.7485}, 2.8615},
      {{50.0, -1.3802, -84.2814}, {50.0, 0.0, -82.7485}, 1.0000},
      {{50.0, 0.0, 0.0}, {50.0, -1.0, 2.0}, 2.3669},
      {{50.0, 2.4900, -0.0010}, {50.0, -2.4900, 0.0009}, 7.1792},
      {{50.0, 2.5, 0.0}, {73.0, 25.0, -18.0}, 27.1492},
      {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
      {{22.7233, 20.0904, -46.6940}, {23.0331, 14.9730, -42.5619}, 2.0373},
      {{90.8027, -2.0831, 1.4410}, {91.1528, -1.6435, 0.0447}, 1.4441},
      {{2.0776, 0.0795, -1.1350}, {0.9033, -0.0636, -0.5514}, 0.9082},
  };
  for (const De2000Pair& p : pairs) {
    EXPECT_NEAR(CieDe2000(p.x, p.y), p.difference, 1e-4) << p.x.l << " " << p.x.a << " " << p.x.b;
    EXPECT_NEAR(CieDe2000(p.y, p.x), p.difference, 1e-4);
  }
  // And CIELAB itself: white is L* 100, a* = b* = 0; sRGB red is (53.24, 80.09, 67.20).
  const Cielab white = CielabOfLinear({1, 1, 1});
  EXPECT_NEAR(white.l, 100, 1e-3);
  EXPECT_NEAR(white.a, 0, 1e-2);
  EXPECT_NEAR(white.b, 0, 1e-2);
  const Cielab red = CielabOfLinear({1, 0, 0});
  EXPECT_NEAR(red.l, 53.24, 0.02);
  EXPECT_NEAR(red.a, 80.09, 0.05);
  EXPECT_NEAR(red.b, 67.20, 0.05);
}

TEST(ConvertMeasures, EdgesOfAFlatPictureDoNotCorrelate) {
  const RgbImage shapes = WarmShapes(320, 200);
  EXPECT_GT(EdgeCorrelation(shapes, shapes), 0.999);
  const RgbImage flat{320, 200, std::vector<std::uint32_t>(320 * 200, 0x00AAAA)};
  EXPECT_EQ(EdgeCorrelation(shapes, flat), 0);
}

// Which of two colours is nearer a third, by CIEDE2000 and by a space's straight
// distance: how often the two agree over random colours.
template <typename Distance>
double AgreementWithCieDe2000(Distance distance) {
  std::mt19937 random(3);
  std::uniform_int_distribution<std::uint32_t> colour(0, 0xFFFFFF);
  int agree = 0;
  constexpr int kTrials = 20000;
  for (int t = 0; t < kTrials; ++t) {
    const std::uint32_t x = colour(random);
    const std::uint32_t y = colour(random);
    const std::uint32_t z = colour(random);
    const auto lab = [](std::uint32_t rgb) { return CielabOfLinear(LinearOf(rgb)); };
    const bool deSays = CieDe2000(lab(x), lab(y)) < CieDe2000(lab(x), lab(z));
    agree += deSays == (distance(x, y) < distance(x, z));
  }
  return static_cast<double>(agree) / kTrials;
}

TEST(ConvertEyeSpace, RanksDifferencesAsCieDe2000Does) {
  const double eye = AgreementWithCieDe2000(
      [](std::uint32_t x, std::uint32_t y) { return DistanceSquared(EyeLabOf(x), EyeLabOf(y)); });
  const double oklab = AgreementWithCieDe2000(
      [](std::uint32_t x, std::uint32_t y) { return DistanceSquared(OklabOf(x), OklabOf(y)); });
  RecordProperty("eye_space_agreement", std::to_string(eye));
  RecordProperty("oklab_agreement", std::to_string(oklab));
  EXPECT_GT(eye, 0.9);
  EXPECT_GT(eye, oklab + 0.05);
  // A near black is nearer black than the EGA dark blue, to CIEDE2000 and the eye
  // space alike (OKLab has it the other way round).
  const auto near = [](std::uint32_t x, std::uint32_t y) {
    return DistanceSquared(EyeLabOf(x), EyeLabOf(y));
  };
  EXPECT_LT(near(0x111111, 0x000000), near(0x111111, 0x000055));
}

// --- The gamut ------------------------------------------------------------------

struct GamutCase {
  const char* name;
  std::vector<LinearRgb> palette;
};
std::ostream& operator<<(std::ostream& out, const GamutCase& c) {
  return out << c.name;
}

class ConvertPaletteGamut : public ::testing::TestWithParam<GamutCase> {};

// The nearest colour inside is the projection onto the hull: inside it (asked again,
// it stays), and no colour of the palette lies beyond it as seen from the colour asked
// for (the projection's condition, in the gamut's weighted distance); a colour inside
// stays as it is.
TEST_P(ConvertPaletteGamut, NearestColourInsideIsTheProjectionOntoTheHull) {
  const std::vector<LinearRgb>& palette = GetParam().palette;
  const PaletteGamut gamut(palette);
  const float weights[] = {0.2126f, 0.7152f, 0.0722f};
  std::mt19937 random(5);
  std::uniform_real_distribution<float> component(-0.3f, 1.3f);
  for (int t = 0; t < 2000; ++t) {
    const LinearRgb asked{component(random), component(random), component(random)};
    const LinearRgb q = gamut.Nearest(asked);
    const LinearRgb again = gamut.Nearest(q);
    ASSERT_NEAR(again.r, q.r, 1e-4);
    ASSERT_NEAR(again.g, q.g, 1e-4);
    ASSERT_NEAR(again.b, q.b, 1e-4);
    const float away[] = {asked.r - q.r, asked.g - q.g, asked.b - q.b};
    for (const LinearRgb& p : palette) {
      const float toward[] = {p.r - q.r, p.g - q.g, p.b - q.b};
      float dot = 0;
      for (int k = 0; k < 3; ++k) dot += weights[k] * away[k] * toward[k];
      ASSERT_LE(dot, 1e-4) << "a palette colour beyond the nearest point";
    }
  }
  // The palette's own colours and their mean are inside.
  LinearRgb mean;
  for (const LinearRgb& p : palette) {
    const LinearRgb q = gamut.Nearest(p);
    EXPECT_NEAR(q.r, p.r, 1e-5);
    EXPECT_NEAR(q.g, p.g, 1e-5);
    EXPECT_NEAR(q.b, p.b, 1e-5);
    mean.r += p.r / static_cast<float>(palette.size());
    mean.g += p.g / static_cast<float>(palette.size());
    mean.b += p.b / static_cast<float>(palette.size());
  }
  const LinearRgb q = gamut.Nearest(mean);
  EXPECT_NEAR(q.r, mean.r, 1e-5);
  EXPECT_NEAR(q.g, mean.g, 1e-5);
  EXPECT_NEAR(q.b, mean.b, 1e-5);
}

std::vector<LinearRgb> LinearColours(const std::vector<std::uint32_t>& rgbs) {
  std::vector<LinearRgb> out;
  for (const std::uint32_t rgb : rgbs) out.push_back(LinearOf(rgb));
  return out;
}

std::vector<std::uint32_t> StandardSixteen() {
  std::vector<std::uint32_t> colours;
  for (const Rgb6& c : StandardColours()) colours.push_back(DacColourRgb(c));
  return colours;
}

INSTANTIATE_TEST_SUITE_P(
    Palettes, ConvertPaletteGamut,
    ::testing::Values(
        GamutCase{"one colour", LinearColours({0x55AA55})},
        GamutCase{"black and cyan", LinearColours({0x000000, 0x00AAAA})},
        GamutCase{"a flat triangle", LinearColours({0x000000, 0xAA0000, 0x00AA00, 0x550000})},
        GamutCase{"CGA palette", LinearColours({0x000000, 0x00AA00, 0xAA0000, 0xAA5500})},
        GamutCase{"CGA bright palette on blue",
                  LinearColours({0x0000AA, 0x55FFFF, 0xFF55FF, 0xFFFFFF})},
        GamutCase{"standard colours", LinearColours(StandardSixteen())}),
    [](const auto& test) {
      std::string name = test.param.name;
      std::replace(name.begin(), name.end(), ' ', '_');
      return name;
    });

TEST(ConvertDithering, ColoursThePaletteCannotMixDoNotSwampThePicture) {
  // Red and orange shapes, dithered with black and cyan: red is out of reach, and an
  // error carried on for it would turn the whole picture cyan.
  const RgbImage shapes = WarmShapes(320, 200);
  const std::vector<std::uint32_t> palette = {0x000000, 0x55FFFF};
  const RgbImage dithered = Mapped(shapes, palette, Dithering::kErrorDiffusion);
  std::size_t cyan = 0;
  for (const std::uint32_t rgb : dithered.pixels) cyan += rgb != 0;
  EXPECT_LT(cyan, dithered.pixels.size() * 9 / 10);
  EXPECT_GT(EdgeCorrelation(shapes, dithered), 0.5);
}

// --- Palettes chosen by the picture they give -------------------------------------

TEST(ConvertPaletteChoice, GreyPictureInSixteenOfSixtyFourIsNoWorseThanTheStandardColours) {
  // The 16 of the 64 EGA colours chosen for a grey picture serve it at least as well
  // as the 16 standard colours, which hold only four greys: spending the choice on
  // saturated colours that a few far greys pull in does not.
  const ModeTableRow& mode = ModeOfDigit(5);
  const RgbImage stripes = GreyStripes(mode.width, mode.height);
  for (const Dithering dithering : {Dithering::kNone, Dithering::kErrorDiffusion}) {
    const ScreenPicture picture =
        ConvertImage(AsPng(stripes), mode, dithering, Fitting::kExactSize);
    const double chosen = MeanDe2000(stripes, ShownImage(picture), Dithered(dithering));
    const double standard =
        MeanDe2000(stripes, Mapped(stripes, StandardSixteen(), dithering), Dithered(dithering));
    RecordProperty(Dithered(dithering) ? "dithered" : "plain",
                   std::to_string(chosen) + " against " + std::to_string(standard));
    EXPECT_LE(chosen, standard) << (Dithered(dithering) ? "dithered" : "plain");
  }
}

// Every palette the mode allows: each CGA palette on each background (4 colours), or
// black and each foreground (2 colours).
std::vector<std::vector<std::uint32_t>> EveryCgaPalette(const ModeTableRow& mode) {
  const auto shown = [&](std::vector<std::int32_t> values) {
    ColourTables tables = EmptyTables(mode);
    tables.paletteValues = std::move(values);
    return ShownColours(mode, tables);
  };
  std::vector<std::vector<std::uint32_t>> palettes;
  if (mode.colourClass == ColourClass::kCga2) {
    for (std::int32_t f = 1; f < 16; ++f) palettes.push_back(shown({0, f}));
    return palettes;
  }
  const std::int32_t sets[][3] = {{11, 13, 15}, {3, 5, 7},    {10, 12, 14},
                                  {2, 4, 6},    {11, 12, 15}, {3, 4, 7}};
  for (const auto& set : sets) {
    for (std::int32_t background = 0; background < 16; ++background) {
      palettes.push_back(shown({background, set[0], set[1], set[2]}));
    }
  }
  return palettes;
}

enum class Picture { kGreyStripes, kWarmShapes };

struct ChoiceCase {
  int digit;
  Dithering dithering;
  Picture picture;
};
std::ostream& operator<<(std::ostream& out, const ChoiceCase& c) {
  return out << "mode " << c.digit << (Dithered(c.dithering) ? " dithered" : " plain")
             << (c.picture == Picture::kGreyStripes ? ", grey stripes" : ", warm shapes");
}

class ConvertCgaChoice : public ::testing::TestWithParam<ChoiceCase> {};

// The palette chosen gives a picture within 5% of the best that any palette of the
// mode gives, by CIEDE2000 (every other pixel of every other row: the choice itself
// never measures so), on a grey picture, which a squared cost gave coloured palettes,
// and on warm shapes.
TEST_P(ConvertCgaChoice, ChosenPaletteIsNearlyTheBestByCieDe2000) {
  const ModeTableRow& mode = ModeOfDigit(GetParam().digit);
  const Dithering dithering = GetParam().dithering;
  const RgbImage image = GetParam().picture == Picture::kGreyStripes
                             ? GreyStripes(mode.width, mode.height)
                             : WarmShapes(mode.width, mode.height);
  constexpr int kStep = 2;
  const ScreenPicture picture = ConvertImage(AsPng(image), mode, dithering, Fitting::kExactSize);
  const double chosen = MeanDe2000(image, ShownImage(picture), Dithered(dithering), kStep);
  double best = 1e9;
  for (const auto& palette : EveryCgaPalette(mode)) {
    best = std::min(
        best, MeanDe2000(image, Mapped(image, palette, dithering), Dithered(dithering), kStep));
  }
  EXPECT_LE(chosen, 1.05 * best) << "chosen " << chosen << ", best " << best;
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ConvertCgaChoice,
    ::testing::Values(ChoiceCase{1, Dithering::kNone, Picture::kGreyStripes},
                      ChoiceCase{1, Dithering::kErrorDiffusion, Picture::kGreyStripes},
                      ChoiceCase{1, Dithering::kNone, Picture::kWarmShapes},
                      ChoiceCase{2, Dithering::kNone, Picture::kGreyStripes},
                      ChoiceCase{2, Dithering::kErrorDiffusion, Picture::kGreyStripes},
                      ChoiceCase{2, Dithering::kNone, Picture::kWarmShapes},
                      ChoiceCase{2, Dithering::kErrorDiffusion, Picture::kWarmShapes}));

// --- The 256-colour mode ----------------------------------------------------------

TEST(ConvertVgaDithering, DithersWheneverAskedEvenWithFewColours) {
  // A grey ramp of 256 shades has 64 at 6 bits: few enough for the palette to hold
  // them all, but not exactly, so dithering brings back the shades in between.
  const ModeTableRow& mode = ModeOfDigit(6);
  RgbImage ramp{mode.width, mode.height, {}};
  for (int y = 0; y < mode.height; ++y) {
    for (int x = 0; x < mode.width; ++x) {
      const auto g = static_cast<std::uint32_t>(x * 255 / (mode.width - 1));
      ramp.pixels.push_back(g << 16 | g << 8 | g);
    }
  }
  const ScreenPicture plain =
      ConvertImage(AsPng(ramp), mode, Dithering::kNone, Fitting::kExactSize);
  const ScreenPicture dithered =
      ConvertImage(AsPng(ramp), mode, Dithering::kErrorDiffusion, Fitting::kExactSize);
  EXPECT_NE(dithered.attributes, plain.attributes);
  EXPECT_LT(MeanDe2000(ramp, ShownImage(dithered), true),
            0.7 * MeanDe2000(ramp, ShownImage(plain), true));
  // 256 shades that the registers show exactly are exact: dithering changes nothing.
  RgbImage exact{mode.width, mode.height, {}};
  for (int y = 0; y < mode.height; ++y) {
    for (int x = 0; x < mode.width; ++x) {
      exact.pixels.push_back(
          DacColourRgb({static_cast<std::uint8_t>(x * 63 / (mode.width - 1)),
                        static_cast<std::uint8_t>(y * 4 / mode.height * 20), 0}));
    }
  }
  EXPECT_EQ(
      ConvertImage(AsPng(exact), mode, Dithering::kErrorDiffusion, Fitting::kExactSize).attributes,
      ConvertImage(AsPng(exact), mode, Dithering::kNone, Fitting::kExactSize).attributes);
}

// --- Shapes ---------------------------------------------------------------------

struct ShapeCase {
  int digit;
  Dithering dithering;
};
std::ostream& operator<<(std::ostream& out, const ShapeCase& c) {
  return out << "mode " << c.digit << (Dithered(c.dithering) ? " dithered" : " plain");
}

// A converted picture whose edges follow the source's this much kept its shapes; a
// flat picture scores 0. Without dithering a few colours draw contours of their own
// over a smooth photograph, so the bar is lower there.
double ShapeBar(Dithering dithering) {
  return Dithered(dithering) ? 0.5 : 0.15;
}

void ExpectShapesKept(const RgbImage& source, const ShapeCase& c, const std::string& name) {
  const ModeTableRow& mode = ModeOfDigit(c.digit);
  const ScreenPicture picture = ConvertImage(AsPng(source), mode, c.dithering, Fitting::kExactSize);
  const double edges = EdgeCorrelation(source, ShownImage(picture));
  ::testing::Test::RecordProperty(name, std::to_string(edges));
  EXPECT_GT(edges, ShapeBar(c.dithering)) << name;
}

class ConvertShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ConvertShapes, WarmShapesKeepTheirShapes) {
  const ModeTableRow& mode = ModeOfDigit(GetParam().digit);
  ExpectShapesKept(WarmShapes(mode.width, mode.height), GetParam(), "warm shapes");
}

// Photographs from Debian's packages: the two that in the 2-colour mode with dithering
// once came out one flat colour. Each is read once for each size.
class ConvertPhotographShapes : public ::testing::TestWithParam<ShapeCase> {
 protected:
  static const std::optional<RgbImage>& Photograph(const std::string& file, int width, int height) {
    static std::map<std::string, std::optional<RgbImage>> read;
    const std::string key = file + " " + std::to_string(width) + "x" + std::to_string(height);
    auto found = read.find(key);
    if (found == read.end()) {
      found = read.emplace(key, support::ReadScaledPicture(file, width, height, false)).first;
    }
    return found->second;
  }
};

TEST_P(ConvertPhotographShapes, PhotographsKeepTheirShapes) {
  const ModeTableRow& mode = ModeOfDigit(GetParam().digit);
  int read = 0;
  for (const char* file : {"/usr/share/backgrounds/mate/nature/LadyBird.jpg",
                           "/usr/share/backgrounds/mate/abstract/Elephants.jpg"}) {
    const auto& photograph = Photograph(file, mode.width, mode.height);
    if (!photograph) continue;
    ++read;
    ExpectShapesKept(*photograph, GetParam(), file);
  }
  if (read == 0) {
    GTEST_SKIP() << "no photographs: install mate-backgrounds and imagemagick "
                    "(scripts/install-deps.sh test)";
  }
}

std::vector<ShapeCase> EveryModeDitheredAndNot() {
  std::vector<ShapeCase> cases;
  for (int digit = 1; digit <= 6; ++digit) {
    cases.push_back({digit, Dithering::kNone});
    cases.push_back({digit, Dithering::kErrorDiffusion});
  }
  return cases;
}

std::string ShapeCaseName(const ::testing::TestParamInfo<ShapeCase>& test) {
  return "Mode" + std::to_string(test.param.digit) +
         (Dithered(test.param.dithering) ? "Dithered" : "Plain");
}

INSTANTIATE_TEST_SUITE_P(Modes, ConvertShapes, ::testing::ValuesIn(EveryModeDitheredAndNot()),
                         ShapeCaseName);
INSTANTIATE_TEST_SUITE_P(Modes, ConvertPhotographShapes,
                         ::testing::ValuesIn(EveryModeDitheredAndNot()), ShapeCaseName);

}  // namespace
}  // namespace vellamor
