#include "palette/palette_joining.h"

#include <array>
#include <cstdlib>

#include "palette/colour_tables.h"
#include "palette/palette_entries.h"

namespace vellamor {

namespace {

// Distances at or above this mark entries that are no target.
constexpr int kNoTarget = 32760;

int Difference(const EditorState& s, int a, int b, std::size_t component) {
  return std::abs(s.rgbValues[static_cast<std::size_t>(a)][component] -
                  s.rgbValues[static_cast<std::size_t>(b)][component]);
}

bool Similar(const EditorState& s, int a, int b, int range) {
  return Difference(s, a, b, 0) <= range && Difference(s, a, b, 1) <= range &&
         Difference(s, a, b, 2) <= range;
}

// The used colour other than rare nearest to it, or -1 when there is none. Colours
// folded earlier still count as in use, with the components 0, 0, 0.
int NearestOtherColour(const EditorState& s, int rare) {
  std::array<int, kPaletteEntries> distance{};
  for (int j = 0; j < kPaletteEntries; ++j) {
    distance[static_cast<std::size_t>(j)] =
        InUse(s, j) && j != rare
            ? Difference(s, rare, j, 0) + Difference(s, rare, j, 1) + Difference(s, rare, j, 2)
            : kNoTarget;
  }
  int nearest = -1;
  int nearestDistance = kNoTarget;
  for (int j = 0; j < kPaletteEntries; ++j) {
    if (distance[static_cast<std::size_t>(j)] < nearestDistance) {
      nearest = j;
      nearestDistance = distance[static_cast<std::size_t>(j)];
    }
  }
  return nearest;
}

}  // namespace

void CombineSimilarColours(Editor& editor, int range) {
  EditorState& s = editor.state;
  CountColours(editor);  // the screen shows the picture inverted while this works
  ResetColourMap(s);
  for (int i = 0; i < kPaletteEntries - 1; ++i) {
    if (!InUse(s, i)) continue;
    for (int j = i + 1; j < kPaletteEntries; ++j) {
      if (!InUse(s, j) || !Similar(s, i, j, range)) continue;
      s.colourMap[static_cast<std::size_t>(j)] = static_cast<std::int16_t>(i);
      s.colourCounts[static_cast<std::size_t>(j)] = 0;
      ClearEntry(s, j);
    }
  }
  RedrawThroughColourMap(editor);
}

void EliminateRareColours(Editor& editor, int limit) {
  EditorState& s = editor.state;
  CountAndShowPalette(editor);
  ResetColourMap(s);
  for (int i = 0; i < kPaletteEntries; ++i) {
    const int count = s.colourCounts[static_cast<std::size_t>(i)];
    if (count <= 0 || count >= limit) continue;
    const int target = NearestOtherColour(s, i);
    if (target < 0) continue;  // nothing else to fold into: the colour stays as it is
    // Colours folded into i earlier go on to i's target, since the picture is
    // recoloured once, without following the map twice.
    for (auto& mapped : s.colourMap) {
      if (mapped == i) mapped = static_cast<std::int16_t>(target);
    }
    s.colourMap[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(target);
    ClearEntry(s, i);  // its count stays: later colours may still fold into it
  }
  RedrawThroughColourMap(editor);
}

}  // namespace vellamor
