// The page's build has no libpng (its screenshot is the browser's canvas.toBlob):
// every PNG service fails as an unavailable feature.
#include "platform/errors.h"
#include "platform/png_file.h"

namespace vellamor {

void WriteRgbPng(const std::filesystem::path&, int, int, std::span<const std::uint32_t>) {
  throw BasicError(error_code::kFeatureUnavailable);
}

std::vector<std::uint8_t> EncodeRgbPng(int, int, std::span<const std::uint32_t>) {
  throw BasicError(error_code::kFeatureUnavailable);
}

std::vector<std::uint8_t> EncodeIndexedPng(int, int, std::span<const std::uint8_t>,
                                           std::span<const std::uint32_t>) {
  throw BasicError(error_code::kFeatureUnavailable);
}

}  // namespace vellamor
