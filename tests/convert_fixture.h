// Test helpers for the converter: pictures of every mode, photograph-like images, and
// comparisons of colours to the eye.
#pragma once

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "convert/colour_science.h"
#include "convert/conversions.h"
#include "convert/mode_colours.h"
#include "convert/png_reading.h"
#include "core/editor_state.h"
#include "platform/dac_value.h"
#include "platform/palette_tables.h"
#include "tests/convert_test_pictures.h"
#include "tests/editor_fixture.h"

namespace vellamor::support {

inline std::size_t Colours(const ModeTableRow& mode) {
  return static_cast<std::size_t>(mode.maxColour) + 1;
}

// The tables the editor starts with in the mode (the 256-colour mode's from its
// default palette file, the adapter's default colours).
inline ColourTables StartTables(const ModeTableRow& mode) {
  ColourTables tables = EmptyTables(mode);
  if (mode.HasColourTables()) {
    for (std::size_t i = 0; i < 256; ++i) {
      const Rgb6& c = DefaultDac()[i];
      tables.rgbValues[i] = c;
      tables.paletteValues[i] = PackDacValue(c[0], c[1], c[2]);
    }
  } else {
    for (std::size_t i = 0; i < mode.startPalette.size(); ++i) {
      tables.paletteValues[i] = mode.startPalette[i];
    }
  }
  return tables;
}

// A picture that uses every attribute of the mode, in diagonal stripes and blocks.
inline std::vector<std::uint8_t> EveryColourPicture(const ModeTableRow& mode) {
  std::vector<std::uint8_t> attributes(static_cast<std::size_t>(mode.width) * mode.height);
  for (int y = 0; y < mode.height; ++y) {
    for (int x = 0; x < mode.width; ++x) {
      const int value = (x / 3 + y * 5 + (x * y) / 97) % (mode.maxColour + 1);
      attributes[static_cast<std::size_t>(y) * mode.width + x] = static_cast<std::uint8_t>(value);
    }
  }
  return attributes;
}

inline ScreenPicture PictureOf(const ModeTableRow& mode, ColourTables tables,
                               std::vector<std::uint8_t> attributes) {
  ScreenPicture picture;
  picture.mode = &mode;
  picture.tables = std::move(tables);
  picture.attributes = std::move(attributes);
  return picture;
}

inline PngImage AsPng(RgbImage image) {
  PngImage png;
  png.image = std::move(image);
  return png;
}

// The picture's pixels in the colours it shows.
inline RgbImage ShownImage(const ScreenPicture& picture) {
  const std::vector<std::uint32_t> shown = ShownColours(*picture.mode, picture.tables);
  RgbImage image{picture.mode->width, picture.mode->height, {}};
  for (const std::uint8_t a : picture.attributes) image.pixels.push_back(shown[a]);
  return image;
}

// Mean distance to the eye (OKLab, times 100) between two images of one size.
inline double MeanColourError(const RgbImage& a, const RgbImage& b) {
  double sum = 0;
  for (std::size_t i = 0; i < a.pixels.size(); ++i) {
    sum += std::sqrt(DistanceSquared(OklabOf(a.pixels[i]), OklabOf(b.pixels[i])));
  }
  return 100 * sum / static_cast<double>(a.pixels.size());
}

// The image blurred (a box of 2 r + 1 pixels, in linear light) as the eye sees it
// from a distance, in OKLab.
inline std::vector<Oklab> Blurred(const RgbImage& image, int r) {
  std::vector<Oklab> out;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      LinearRgb sum;
      int n = 0;
      for (int dy = -r; dy <= r; ++dy) {
        for (int dx = -r; dx <= r; ++dx) {
          const int sx = std::clamp(x + dx, 0, image.width - 1);
          const int sy = std::clamp(y + dy, 0, image.height - 1);
          const LinearRgb c = LinearOf(image.At(sx, sy));
          sum.r += c.r;
          sum.g += c.g;
          sum.b += c.b;
          ++n;
        }
      }
      const auto count = static_cast<float>(n);
      out.push_back(OklabOfLinear({sum.r / count, sum.g / count, sum.b / count}));
    }
  }
  return out;
}

inline double MeanBlurredError(const RgbImage& a, const RgbImage& b, int r = 2) {
  const std::vector<Oklab> x = Blurred(a, r);
  const std::vector<Oklab> y = Blurred(b, r);
  double sum = 0;
  for (std::size_t i = 0; i < x.size(); ++i) sum += std::sqrt(DistanceSquared(x[i], y[i]));
  return 100 * sum / static_cast<double>(x.size());
}

// Runs a shell command line (ImageMagick, the converter) and gives its exit status,
// or -1 when it did not exit by itself.
inline int ShellStatus(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A run of the converter's program in a folder: its exit status and what it wrote.
struct CommandRun {
  int status = -1;
  std::string out;
  std::string err;
};

inline CommandRun RunConvert(const TempFolder& dir, const std::string& arguments) {
  CommandRun run;
  run.status = ShellStatus("cd '" + dir.Path().string() + "' && " + VELLAMOR_CONVERT_BINARY + " " +
                           arguments + " >.out 2>.err");
  const std::vector<std::uint8_t> out = ReadBytes(dir / ".out");
  const std::vector<std::uint8_t> err = ReadBytes(dir / ".err");
  run.out.assign(out.begin(), out.end());
  run.err.assign(err.begin(), err.end());
  std::filesystem::remove(dir / ".out");
  std::filesystem::remove(dir / ".err");
  return run;
}

}  // namespace vellamor::support
