// Real pictures for measuring the converter: photographs and artwork that Debian's
// packages install (scripts/install-deps.sh test brings them), read through
// ImageMagick and scaled down when they are used, so that no copy of them is kept;
// and a photograph-like image made here.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "convert/png_reading.h"

namespace vellamor::support {

struct TestPicture {
  std::string path;
  std::string package;  // the Debian package that installs it
  // Of another shape than the screen: converted with --fit, black bars and all; else
  // stretched to the screen's size.
  bool fit = false;

  std::string Name() const { return std::filesystem::path(path).stem().string(); }
};

inline const std::vector<TestPicture>& DebianTestPictures() {
  static const std::vector<TestPicture> pictures = {
      // Photographs.
      {"/usr/share/backgrounds/mate/nature/Aqua.jpg", "mate-backgrounds"},
      {"/usr/share/backgrounds/mate/nature/Dune.jpg", "mate-backgrounds"},
      {"/usr/share/backgrounds/mate/nature/FreshFlower.jpg", "mate-backgrounds"},
      {"/usr/share/backgrounds/mate/nature/LadyBird.jpg", "mate-backgrounds"},
      {"/usr/share/backgrounds/mate/nature/Storm.jpg", "mate-backgrounds", true},
      {"/usr/share/backgrounds/mate/nature/Wood.jpg", "mate-backgrounds"},
      {"/usr/share/backgrounds/mate/nature/YellowFlower.jpg", "mate-backgrounds"},
      // Artwork: grey stripes, a painting, soft gradients on dark and blue-grey.
      {"/usr/share/backgrounds/mate/desktop/Stripes.png", "mate-backgrounds"},
      {"/usr/share/backgrounds/mate/abstract/Elephants.jpg", "mate-backgrounds"},
      {"/usr/share/backgrounds/mate/desktop/Ubuntu-Mate-Cold-no-logo.png", "mate-backgrounds"},
      {"/usr/share/desktop-base/homeworld-theme/grub/grub-16x9.png", "desktop-base", true},
      {"/usr/share/desktop-base/softwaves-theme/grub/grub-4x3.png", "desktop-base"},
      {"/usr/share/backgrounds/sway/Sway_Wallpaper_Blue_1366x768.png", "sway-backgrounds", true},
  };
  return pictures;
}

// The picture read by ImageMagick's convert, transparency on black, scaled to
// width x height (stretched), or within it keeping its shape with keepShape; nothing
// when the picture or the tool is missing.
inline std::optional<RgbImage> ReadScaledPicture(const std::string& path, int width, int height,
                                                 bool keepShape) {
  namespace fs = std::filesystem;
  if (!fs::is_regular_file(path) || path.find('\'') != std::string::npos) return std::nullopt;
  static std::atomic<int> made{0};
  const fs::path out =
      fs::temp_directory_path() /
      ("vellamor-picture-" + std::to_string(::getpid()) + "-" + std::to_string(made++) + ".png");
  const std::string size = std::to_string(width) + "x" + std::to_string(height);
  const std::string command = "convert '" + path + "[0]' -background black -alpha remove " +
                              "-alpha off -colorspace sRGB -filter Triangle -resize " + size +
                              (keepShape ? "" : "!") + " -strip PNG24:'" + out.string() +
                              "' 2>/dev/null";
  const int status = std::system(command.c_str());
  std::optional<RgbImage> image;
  if (status == 0) {
    std::ifstream in(out, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    try {
      image = DecodePng(bytes).image;
    } catch (...) {
      image.reset();
    }
  }
  std::error_code ignored;
  fs::remove(out, ignored);
  return image;
}

// A photograph-like image: smooth gradients over the whole colour space with noise.
inline RgbImage PhotoLikeImage(int width, int height, unsigned seed = 7) {
  std::mt19937 random(seed);
  std::normal_distribution<double> noise(0.0, 6.0);
  RgbImage image{width, height, {}};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const double u = static_cast<double>(x) / (width - 1);
      const double v = static_cast<double>(y) / (height - 1);
      const double r = 255 * u;
      const double g = 255 * (0.5 + 0.5 * std::sin(6.0 * v + 2.0 * u));
      const double b = 255 * (1 - v) * (0.6 + 0.4 * std::cos(5.0 * u));
      const auto c = [&](double value) {
        return static_cast<std::uint32_t>(std::clamp(value + noise(random), 0.0, 255.0));
      };
      image.pixels.push_back(c(r) << 16 | c(g) << 8 | c(b));
    }
  }
  return image;
}

}  // namespace vellamor::support
