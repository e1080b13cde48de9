// What the window shows around the picture, never in it: the status strip's one line
// and the key overlay's lines. The program describes its moment (core/moment.h); the
// window draws it below the picture in its own font, F11 hides and shows the strip,
// and F12 lays the overlay over the window until the next key.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vellamor {

// A piece of the strip: text (UTF-8), or a swatch of a colour.
struct StatusPart {
  std::string text;
  std::optional<std::uint32_t> swatchRgb;  // 0xRRGGBB; the part is a swatch when set

  bool operator==(const StatusPart&) const = default;
};

struct StatusView {
  std::vector<StatusPart> parts;     // the strip, left to right
  std::vector<std::string> overlay;  // the keys of the moment, a line each (UTF-8)
  // Changed by the sender whenever overlay changes, so that a receiver copies the lines
  // only then; 0: unknown, the lines are compared.
  std::uint64_t overlaySerial = 0;

  bool operator==(const StatusView&) const = default;
};

// The strip as one line of text, a swatch shown as "■".
std::string StatusText(const StatusView& view);

// A receiver's SetStatus: held becomes given, the overlay's lines copied only when
// their serial says they changed. Returns whether anything changed.
bool TakeStatus(StatusView& held, const StatusView& given);

}  // namespace vellamor
