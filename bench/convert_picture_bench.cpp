// The converter on a real photograph (a Debian test picture, read by ImageMagick when
// it is installed, else a photograph-like image), whole conversions from the decoded
// image: every mode at its own size, dithered (1) and not (0). The 256-colour mode's
// palette comes from libimagequant; a 320 x 200 picture should take well under 50 ms.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "convert/conversions.h"
#include "tests/convert_test_pictures.h"

namespace vellamor {
namespace {

RgbImage PhotoLike(int width, int height) {
  std::mt19937 random(7);
  std::normal_distribution<double> noise(0.0, 6.0);
  RgbImage image{width, height, {}};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const double u = static_cast<double>(x) / (width - 1);
      const double v = static_cast<double>(y) / (height - 1);
      const auto c = [&](double value) {
        return static_cast<std::uint32_t>(std::clamp(value + noise(random), 0.0, 255.0));
      };
      image.pixels.push_back(c(255 * u) << 16 |
                             c(255 * (0.5 + 0.5 * std::sin(6 * v + 2 * u))) << 8 |
                             c(255 * (1 - v) * (0.6 + 0.4 * std::cos(5 * u))));
    }
  }
  return image;
}

PngImage Photograph(const ModeTableRow& mode) {
  PngImage png;
  const auto read = support::ReadScaledPicture("/usr/share/backgrounds/mate/nature/LadyBird.jpg",
                                               mode.width, mode.height, false);
  png.image = read ? *read : PhotoLike(mode.width, mode.height);
  return png;
}

void ConvertPhotograph(benchmark::State& state) {
  const ModeTableRow& mode = ModeOfDigit(static_cast<int>(state.range(0)));
  const PngImage png = Photograph(mode);
  const auto dithering = state.range(1) != 0 ? Dithering::kErrorDiffusion : Dithering::kNone;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ConvertImage(png, mode, dithering, Fitting::kExactSize));
  }
}
BENCHMARK(ConvertPhotograph)
    ->ArgsProduct({{1, 2, 3, 4, 5, 6}, {0, 1}})
    ->ArgNames({"mode", "dither"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vellamor
