// The converter on a real photograph (a Debian test picture, read by ImageMagick when
// it is installed, else a photograph-like image), whole conversions from the decoded
// image: every mode at its own size, dithered (1) and not (0). The 256-colour mode's
// palette comes from libimagequant; a 320 x 200 picture should take well under 50 ms.
#include <benchmark/benchmark.h>

#include "convert/conversions.h"
#include "tests/convert_test_pictures.h"

namespace vellamor {
namespace {

PngImage Photograph(const ModeTableRow& mode) {
  PngImage png;
  const auto read = support::ReadScaledPicture("/usr/share/backgrounds/mate/nature/LadyBird.jpg",
                                               mode.width, mode.height, false);
  png.image = read ? *read : support::PhotoLikeImage(mode.width, mode.height);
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
