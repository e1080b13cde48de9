// Loading a memory image into the colour text screen, as DEF SEG = &HB800: BLOAD name, 0
// did. The file is a BSAVE image (a 7-byte header: &HFD, segment, offset and length,
// little-endian, then the bytes) or a raw 4,000-byte copy of the screen. The bytes go
// to offset 0 of the text memory, whatever offset the header names, because the load
// gives its own; what lies beyond the 4,000 bytes of the visible page is not kept.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/console_services.h"
#include "platform/errors.h"
#include "platform/file_access.h"

namespace vellamor {
namespace {

constexpr std::uint8_t kBsaveSignature = 0xFD;
constexpr std::size_t kBsaveHeaderBytes = 7;

// The part of the file that holds the image; error 54 when it is in neither format.
std::span<const std::uint8_t> ImageBytes(const std::vector<std::uint8_t>& file) {
  if (file.size() >= kBsaveHeaderBytes && file[0] == kBsaveSignature) {
    const std::size_t length = std::size_t{file[5]} | (std::size_t{file[6]} << 8);
    // GW-BASIC put more after the data (a second header and Ctrl+Z); that is ignored.
    if (kBsaveHeaderBytes + length <= file.size()) {
      return std::span(file).subspan(kBsaveHeaderBytes, length);
    }
  }
  if (file.size() == static_cast<std::size_t>(kTextMemoryBytes)) return file;
  throw BasicError(error_code::kBadFileMode);
}

}  // namespace

void ConsoleServices::LoadTextScreen(std::string_view name, FileOrigin origin) {
  if (graphics_.Mode() != 0) throw BasicError(error_code::kIllegalFunctionCall);
  std::vector<std::uint8_t> file;
  if (!ReadWholeFile(Resolve(name, origin, true), file)) {
    throw BasicError(error_code::kFileNotFound);
  }
  const std::span<const std::uint8_t> image = ImageBytes(file);

  AdapterState& adapter = graphics_.Adapter();
  const std::size_t count = std::min(image.size(), adapter.textMemory.size());
  std::copy_n(image.begin(), count, adapter.textMemory.begin());
  for (int row = 0; row < kTextRows; ++row) {
    for (int column = 0; column < kTextColumns; ++column) {
      adapter.text.grid[row][column] = adapter.textMemory[(row * kTextColumns + column) * 2];
    }
  }
  graphics_.Touch();
}

}  // namespace vellamor
