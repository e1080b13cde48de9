/*
 * Sorts the palette by lightness and searches outwards from the wanted lightness, so that most far
 * entries need no full distance.
 */
#include "convert/nearest_colour.h"

#include <algorithm>
#include <limits>

namespace vellamor {

NearestColour::NearestColour(std::span<const std::uint32_t> palette) {
  for (std::size_t i = 0; i < palette.size(); ++i) {
    labs_.push_back(EyeLabOf(palette[i]));
    sorted_.push_back({labs_.back(), static_cast<int>(i)});
  }
  std::stable_sort(sorted_.begin(), sorted_.end(),
                   [](const Sorted& x, const Sorted& y) { return x.lab.l < y.lab.l; });
}

int NearestColour::Find(const EyeLab& colour) const {
  const auto start = std::lower_bound(
      sorted_.begin(), sorted_.end(), colour.l,
      [](const Sorted& entry, float lightness) { return entry.lab.l < lightness; });
  float best = std::numeric_limits<float>::max();
  // An empty palette gives index 0.
  int bestIndex = sorted_.empty() ? 0 : sorted_.front().index;
  const auto consider = [&](const Sorted& entry) {
    const float d = DistanceSquared(entry.lab, colour);
    // Entries are not met in palette order, so a tie must be settled by the lower index.
    if (d < best || (d == best && entry.index < bestIndex)) {
      best = d;
      bestIndex = entry.index;
    }
  };
  // Upwards and downwards in lightness; each side stops when its lightness gap alone
  // is larger than the best distance so far.
  for (auto up = start; up != sorted_.end(); ++up) {
    const float gap = up->lab.l - colour.l;
    // With a best of 4, a gap of 3 ends this side (9 > 4), but a gap of 2 goes on, as that entry
    // could still tie with a lower index.
    if (gap * gap > best) break;
    consider(*up);
  }
  for (auto down = start; down != sorted_.begin();) {
    --down;
    const float gap = colour.l - down->lab.l;
    if (gap * gap > best) break;
    consider(*down);
  }
  return bestIndex;
}

}  // namespace vellamor
