// Region intensity works on colours, not pixels: every colour found inside the
// rectangle is sent to a palette entry whose red, green and blue are shifted by the
// factor, an existing entry when one matches exactly, else an entry that no pixel of
// the picture uses, which gets the shifted (clamped) colour. Only the pixels inside
// the rectangle are recoloured, so a colour also used outside keeps its entry there.
#include "region/region_intensity.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "palette/colour_entries.h"
#include "palette/colour_tables.h"
#include "platform/errors.h"

namespace vellamor {

namespace {

constexpr int kColours = 256;
constexpr int kHighestComponent = 63;
// Marks an entry taken by this call so that it is not handed out twice.
constexpr std::int16_t kTakenCount = 32000;

using Rgb = std::array<int, 3>;

Rgb Shifted(const Rgb6& rgb, int factor) {
  return {rgb[0] + factor, rgb[1] + factor, rgb[2] + factor};
}

// The lowest entry other than colour whose components equal shifted exactly, or -1.
// A shifted component outside 0..63 matches nothing.
int ExactMatch(const EditorState& s, int colour, const Rgb& shifted) {
  for (int k = 0; k < kColours; ++k) {
    if (k == colour) continue;
    const auto& rgb = s.rgbValues[static_cast<std::size_t>(k)];
    if (rgb[0] == shifted[0] && rgb[1] == shifted[1] && rgb[2] == shifted[2]) return k;
  }
  return -1;
}

// The lowest entry no pixel uses and no earlier colour of this call has taken, or -1.
int FreeEntry(const EditorState& s) {
  for (int k = 0; k < kColours; ++k) {
    if (s.colourCounts[static_cast<std::size_t>(k)] == 0) return k;
  }
  return -1;
}

// Gives entry k the shifted colour, clamped into 0..63, in the tables and at once on the screen.
void MakeEntry(Editor& editor, int k, const Rgb& shifted) {
  Rgb6 rgb{};
  for (std::size_t i = 0; i < 3; ++i) {
    rgb[i] = static_cast<std::uint8_t>(std::clamp(shifted[i], 0, kHighestComponent));
  }
  SetRgbEntry(editor, k, rgb);
}

}  // namespace

void AdjustRegionIntensity(Editor& editor, int factor, const Region& region) {
  EditorState& s = editor.state;
  GraphicsServices& gfx = editor.gfx;
  const auto [x1, y1, x2, y2] = region;
  // Only the 256-colour mode has the colour tables; a rectangle off the screen would
  // index them with the -1 of an off-screen pixel.
  if (!s.Mode().HasColourTables() || x1 < 0 || y1 < 0 || x2 > s.MaxX() || y2 > s.MaxY()) {
    throw BasicError(error_code::kIllegalFunctionCall);
  }
  // The factor is used as given: a component plus a 16-bit factor fits an int, and a
  // component outside 0..63 (from a damaged palette file) must shift by the full amount.

  // Which colours occur inside the rectangle.
  std::array<bool, kColours> inRegion{};
  for (int c = 0; c < kColours; ++c) {
    s.colourMap[static_cast<std::size_t>(c)] = static_cast<std::int16_t>(c);
  }
  gfx.Capture(0, 0, s.MaxX(), s.MaxY(), s.screenStore);
  CountColours(editor);
  gfx.Put(0, 0, s.screenStore, PutAction::kReplace);

  for (int x = x1; x <= x2; ++x) {
    for (int y = y1; y <= y2; ++y) inRegion[static_cast<std::size_t>(gfx.ReadPixel(x, y))] = true;
  }

  for (int c = 0; c < kColours; ++c) {
    if (!inRegion[static_cast<std::size_t>(c)]) continue;
    const Rgb shifted = Shifted(s.rgbValues[static_cast<std::size_t>(c)], factor);
    int k = ExactMatch(s, c, shifted);
    if (k < 0) {
      k = FreeEntry(s);
      if (k < 0) continue;  // every entry in use: the colour stays as it is
      s.colourCounts[static_cast<std::size_t>(k)] = kTakenCount;
      MakeEntry(editor, k, shifted);
    }
    s.colourMap[static_cast<std::size_t>(c)] = static_cast<std::int16_t>(k);
  }

  for (int x = x1; x <= x2; ++x) {
    for (int y = y1; y <= y2; ++y) {
      gfx.SetPixel(x, y, s.colourMap[static_cast<std::size_t>(gfx.ReadPixel(x, y))]);
    }
  }
}

}  // namespace vellamor
