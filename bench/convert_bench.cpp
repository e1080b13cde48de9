// The converter's costly paths on whole pictures: a 320 x 200 photograph-like PNG to
// the 256-colour mode (decoding, libimagequant, mapping, the screen file), with and
// without error diffusion; a 16-of-64 picture; and screen files to PNG.
#include <benchmark/benchmark.h>

#include "convert/conversions.h"
#include "platform/dac_value.h"
#include "platform/palette_tables.h"
#include "platform/png_file.h"
#include "tests/convert_test_pictures.h"

namespace vellamor {
namespace {

std::vector<std::uint8_t> PhotoPng(int width, int height) {
  return EncodeRgbPng(width, height, support::PhotoLikeImage(width, height).pixels);
}

void PngToVga(benchmark::State& state) {
  const std::vector<std::uint8_t> png = PhotoPng(320, 200);
  const auto dithering = state.range(0) != 0 ? Dithering::kErrorDiffusion : Dithering::kNone;
  for (auto _ : state) {
    benchmark::DoNotOptimize(PngToScreenFile(png, ModeOfDigit(6), dithering, Fitting::kExactSize));
  }
}
BENCHMARK(PngToVga)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void PngToEga64(benchmark::State& state) {
  const std::vector<std::uint8_t> png = PhotoPng(640, 350);
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        PngToScreenFile(png, ModeOfDigit(5), Dithering::kNone, Fitting::kExactSize));
  }
}
BENCHMARK(PngToEga64)->Unit(benchmark::kMillisecond);

// A screen file of every mode (menu digit) with a picture of all its colours.
std::vector<std::uint8_t> ScreenFile(int digit) {
  const ModeTableRow& mode = ModeOfDigit(digit);
  ScreenPicture picture;
  picture.mode = &mode;
  picture.tables.paletteValues.assign(static_cast<std::size_t>(mode.maxColour) + 1, 0);
  for (std::size_t i = 0; i < mode.startPalette.size(); ++i) {
    picture.tables.paletteValues[i] = mode.startPalette[i];
  }
  if (mode.HasColourTables()) {
    picture.tables.rgbValues.assign(DefaultDac().begin(), DefaultDac().end());
  }
  for (int i = 0; i < mode.width * mode.height; ++i) {
    picture.attributes.push_back(
        static_cast<std::uint8_t>((i / 3 + i / mode.width) % (mode.maxColour + 1)));
  }
  return EncodePicture(picture);
}

void ScreenFileToPngBench(benchmark::State& state) {
  const std::vector<std::uint8_t> scn = ScreenFile(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(ScreenFileToPng(scn, {}));
}
BENCHMARK(ScreenFileToPngBench)->DenseRange(1, 6)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vellamor
