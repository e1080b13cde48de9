// vellamor-window-picture: the picture area that the window shows for a frame, drawn
// by the window's own code, for the window scripts to compare with a screenshot.
//
//   vellamor-window-picture FRAME.png WIDTH HEIGHT OUT.png
//       Reads FRAME.png (a screenshot or the headless runner's --png) and writes
//       OUT.png: the frame scaled sharply into the 4:3 letterbox of a picture area of
//       WIDTH x HEIGHT, black around it (sharp_scale.h), as the window paints it.
//
// Exit status 0 on success, 1 on failure (with a message), 2 for bad arguments.
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "platform/png_file.h"
#include "platform/sharp_scale.h"
#include "platform/window_geometry.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: vellamor-window-picture FRAME.png WIDTH HEIGHT OUT.png\n");
  return 2;
}

// A side of 1 to 16384 pixels, or 0.
int Side(const char* text) {
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  return *end == 0 && value >= 1 && value <= 16384 ? static_cast<int>(value) : 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) return Usage();
  const vellamor::PixelSize area{Side(argv[2]), Side(argv[3])};
  if (area.width == 0 || area.height == 0) return Usage();

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, argv[1]) == 0) {
    std::fprintf(stderr, "vellamor-window-picture: cannot read %s: %s\n", argv[1], image.message);
    return 1;
  }
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) == 0) {
    std::fprintf(stderr, "vellamor-window-picture: cannot read %s: %s\n", argv[1], image.message);
    return 1;
  }
  const vellamor::PixelSize frameSize{static_cast<int>(image.width),
                                      static_cast<int>(image.height)};
  std::vector<std::uint32_t> frame(rgb.size() / 3);
  for (std::size_t i = 0; i < frame.size(); ++i) {
    frame[i] =
        std::uint32_t{rgb[3 * i]} << 16 | std::uint32_t{rgb[3 * i + 1]} << 8 | rgb[3 * i + 2];
  }
  std::vector<std::uint32_t> out(static_cast<std::size_t>(area.width) *
                                 static_cast<std::size_t>(area.height));
  vellamor::DrawLetterboxed(frame, frameSize, out.data(), area, area.width);
  try {
    vellamor::WriteRgbPng(argv[4], area.width, area.height, out);
  } catch (const std::exception&) {
    std::fprintf(stderr, "vellamor-window-picture: cannot write %s\n", argv[4]);
    return 1;
  }
  return 0;
}
