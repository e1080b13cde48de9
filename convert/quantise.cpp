#include "convert/quantise.h"

#include <libimagequant.h>
#include <omp.h>

#include <memory>

#include "convert/colour_science.h"
#include "convert/convert_error.h"

namespace vellamor {
namespace {

struct LiqDeleter {
  void operator()(liq_attr* p) const { liq_attr_destroy(p); }
  void operator()(liq_image* p) const { liq_image_destroy(p); }
  void operator()(liq_result* p) const { liq_result_destroy(p); }
};

// Speed 1..10 trades quality for time. Speed 7 still refines the palette over the
// image (k-means), which speed 8 skips: on Debian's photographs at 320 x 200 it leaves
// a mean CIEDE2000 error within 1% of speed 4's, where speed 8 leaves 2 to 5% more, in
// about the time of speed 8 (20 to 30 ms for the whole conversion), half of speed 5's.
constexpr int kSpeed = 7;
// The registers keep 6 bits of each component: the library need not tell apart
// colours that differ only in the two bits below.
constexpr int kIgnoredLowBits = 2;

}  // namespace

std::vector<Rgb6> QuantisedPalette(const RgbImage& image, int maxColours) {
  // The library runs on OpenMP threads. A picture of at most one screen is quantised
  // faster on one thread than on many that spin waiting for each other (several times
  // faster on a busy machine), and one thread gives the same palette on every machine.
  omp_set_num_threads(1);
  std::vector<liq_color> rgba(image.pixels.size());
  for (std::size_t i = 0; i < rgba.size(); ++i) {
    const std::uint32_t c = image.pixels[i];
    rgba[i] = {static_cast<unsigned char>(c >> 16), static_cast<unsigned char>(c >> 8),
               static_cast<unsigned char>(c), 255};
  }
  std::unique_ptr<liq_attr, LiqDeleter> attr(liq_attr_create());
  if (!attr) throw ConvertError("out of memory");
  liq_set_max_colors(attr.get(), maxColours);
  liq_set_speed(attr.get(), kSpeed);
  liq_set_min_posterization(attr.get(), kIgnoredLowBits);
  std::unique_ptr<liq_image, LiqDeleter> input(
      liq_image_create_rgba(attr.get(), rgba.data(), image.width, image.height, 0));
  if (!input) throw ConvertError("out of memory");
  liq_result* raw = nullptr;
  if (liq_image_quantize(input.get(), attr.get(), &raw) != LIQ_OK || raw == nullptr) {
    throw ConvertError("colour quantisation failed");
  }
  std::unique_ptr<liq_result, LiqDeleter> result(raw);
  const liq_palette* palette = liq_get_palette(result.get());
  std::vector<Rgb6> colours;
  for (unsigned i = 0; i < palette->count; ++i) {
    const liq_color& c = palette->entries[i];
    colours.push_back(SixBitColour(std::uint32_t{c.r} << 16 | std::uint32_t{c.g} << 8 | c.b));
  }
  return colours;
}

}  // namespace vellamor
