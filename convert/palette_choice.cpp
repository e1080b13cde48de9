#include "convert/palette_choice.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "convert/colour_histogram.h"
#include "convert/colour_science.h"
#include "convert/mode_colours.h"
#include "convert/nearest_colour.h"
#include "convert/quantise.h"
#include "convert/result_error.h"
#include "platform/dac_value.h"
#include "platform/render_rgb.h"

namespace vellamor {
namespace {

constexpr std::size_t kVgaColours = 256;
constexpr int kMostSwapPasses = 32;
// How many candidate palettes go on from the quick first round of a choice (the eye
// space's distance) to the last (CIEDE2000): without dithering, and with it.
constexpr std::size_t kFinalists = 3;
constexpr std::size_t kDitheredFinalists = 12;

// The CGA palettes of the 4-colour mode, attributes 1..3, as standard colour numbers;
// the mode's start palette first, so that it wins a tie.
constexpr std::array<std::array<std::int32_t, 3>, 6> kCgaPalettes{{
    {11, 13, 15},  // light cyan, light magenta, white
    {3, 5, 7},     // cyan, magenta, light grey
    {10, 12, 14},  // light green, light red, yellow
    {2, 4, 6},     // green, red, brown
    {11, 12, 15},  // light cyan, light red, white
    {3, 4, 7},     // cyan, red, light grey
}};

std::vector<std::int32_t> StartValues(const ModeTableRow& mode) {
  std::vector<std::int32_t> values(static_cast<std::size_t>(mode.maxColour) + 1, 0);
  std::copy(mode.startPalette.begin(), mode.startPalette.end(), values.begin());
  return values;
}

ChosenPalette Finish(const ModeTableRow& mode, ColourTables tables, bool exact) {
  ChosenPalette chosen;
  chosen.shown = ShownColours(mode, tables);
  chosen.tables = std::move(tables);
  chosen.exact = exact;
  return chosen;
}

// Puts chosen palette values on attributes: black (0) on attribute 0, a start-palette
// value on its start attribute, the others in rising order on the attributes left;
// attributes still free keep their start values.
ColourTables PlaceValues(const ModeTableRow& mode, std::vector<std::int32_t> chosen) {
  const std::vector<std::int32_t> start = StartValues(mode);
  std::vector<std::int32_t> values(start.size(), -1);
  std::sort(chosen.begin(), chosen.end());
  std::vector<std::int32_t> rest;
  for (const std::int32_t value : chosen) {
    const auto home = std::find(start.begin(), start.end(), value);
    if (home != start.end() && values[static_cast<std::size_t>(home - start.begin())] < 0) {
      values[static_cast<std::size_t>(home - start.begin())] = value;
    } else {
      rest.push_back(value);
    }
  }
  for (const std::int32_t value : rest) {
    auto slot = std::find(values.begin(), values.end(), -1);
    if (slot == values.end()) break;
    *slot = value;
  }
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (values[i] < 0) values[i] = start[i];
  }
  ColourTables tables = EmptyTables(mode);
  tables.paletteValues = values;
  return tables;
}

// The palette values (non-zero ones, and 0 for black) of the colours a mode can give
// any attribute: its 16 standard or 64 EGA colours, each as shown.
std::vector<ColourChoice> ModeColours(const ModeTableRow& mode) {
  // Attribute 0 takes every colour: the non-zero values, and black by its default.
  const int attribute = mode.colourClass == ColourClass::kCga2 ? 1 : 0;
  std::vector<ColourChoice> colours = AttributeChoices(mode, attribute);
  if (attribute == 1) colours.back() = {0, 0};  // black, which attribute 0 shows
  return colours;
}

// The values of the image's colours when the mode can show every one of them, at most
// `most` colours, black at most once and then on attribute 0.
std::optional<std::vector<std::int32_t>> ExactValues(const ModeTableRow& mode,
                                                     const RgbImage& image, std::size_t most) {
  const auto distinct = DistinctColours(image, most);
  if (!distinct) return std::nullopt;
  const std::vector<ColourChoice> colours = ModeColours(mode);
  std::vector<std::int32_t> values;
  for (const std::uint32_t rgb : *distinct) {
    const ColourChoice* choice = ExactChoice(colours, rgb);
    if (choice == nullptr) return std::nullopt;
    values.push_back(choice->value);
  }
  return values;
}

// Chooses k of the candidates that give the histogram the least total error (the sum of
// the distances, as the eye judges a picture: a few far colours must not outweigh the
// many near ones, as with squared distances): greedily one at a time, then swapping a
// chosen colour for another while that lowers it.
std::vector<std::size_t> ChooseSubset(const std::vector<HistogramEntry>& histogram,
                                      const std::vector<EyeLab>& candidates, std::size_t k) {
  const std::size_t n = candidates.size();
  const std::size_t u = histogram.size();
  std::vector<float> distance(u * n);
  for (std::size_t i = 0; i < u; ++i) {
    for (std::size_t c = 0; c < n; ++c) {
      distance[i * n + c] = std::sqrt(DistanceSquared(histogram[i].lab, candidates[c]));
    }
  }
  std::vector<std::size_t> chosen;
  std::vector<bool> taken(n, false);
  std::vector<float> best(u, std::numeric_limits<float>::max());
  while (chosen.size() < k && chosen.size() < n) {
    double bestCost = std::numeric_limits<double>::max();
    std::size_t bestCandidate = 0;
    for (std::size_t c = 0; c < n; ++c) {
      if (taken[c]) continue;
      double cost = 0;
      for (std::size_t i = 0; i < u; ++i) {
        cost += histogram[i].count * std::min(best[i], distance[i * n + c]);
      }
      if (cost < bestCost) {
        bestCost = cost;
        bestCandidate = c;
      }
    }
    taken[bestCandidate] = true;
    chosen.push_back(bestCandidate);
    for (std::size_t i = 0; i < u; ++i) {
      best[i] = std::min(best[i], distance[i * n + bestCandidate]);
    }
  }
  // For each colour of the histogram: its nearest and second nearest chosen colour.
  std::vector<std::size_t> first(u);
  std::vector<float> firstDistance(u);
  std::vector<float> secondDistance(u);
  const auto rank = [&] {
    double total = 0;
    for (std::size_t i = 0; i < u; ++i) {
      float d1 = std::numeric_limits<float>::max();
      float d2 = d1;
      std::size_t nearest = 0;
      for (std::size_t slot = 0; slot < chosen.size(); ++slot) {
        const float d = distance[i * n + chosen[slot]];
        if (d < d1) {
          d2 = d1;
          d1 = d;
          nearest = slot;
        } else if (d < d2) {
          d2 = d;
        }
      }
      first[i] = nearest;
      firstDistance[i] = d1;
      secondDistance[i] = d2;
      total += histogram[i].count * d1;
    }
    return total;
  };
  double cost = rank();
  for (int pass = 0; pass < kMostSwapPasses; ++pass) {
    double bestCost = cost;
    std::size_t bestSlot = 0;
    std::size_t bestCandidate = 0;
    for (std::size_t slot = 0; slot < chosen.size(); ++slot) {
      for (std::size_t c = 0; c < n; ++c) {
        if (taken[c]) continue;
        double swapped = 0;
        for (std::size_t i = 0; i < u; ++i) {
          const float kept = first[i] == slot ? secondDistance[i] : firstDistance[i];
          swapped += histogram[i].count * std::min(kept, distance[i * n + c]);
        }
        if (swapped < bestCost) {
          bestCost = swapped;
          bestSlot = slot;
          bestCandidate = c;
        }
      }
    }
    // Stop when no swap gains more than a rounding error.
    if (bestCost >= cost * (1 - 1e-9)) break;
    taken[chosen[bestSlot]] = false;
    taken[bestCandidate] = true;
    chosen[bestSlot] = bestCandidate;
    cost = rank();
  }
  return chosen;
}

std::vector<EyeLab> LabsOf(const std::vector<ColourChoice>& colours) {
  std::vector<EyeLab> labs;
  for (const ColourChoice& c : colours) labs.push_back(EyeLabOf(c.rgb));
  return labs;
}

ChosenPalette ChooseEga64(const ModeTableRow& mode, const RgbImage& image) {
  const std::size_t attributes = static_cast<std::size_t>(mode.maxColour) + 1;
  if (auto exact = ExactValues(mode, image, attributes)) {
    return Finish(mode, PlaceValues(mode, *exact), true);
  }
  const std::vector<ColourChoice> colours = ModeColours(mode);
  const std::vector<std::size_t> subset =
      ChooseSubset(BucketedHistogram(image), LabsOf(colours), attributes);
  std::vector<std::int32_t> values;
  for (const std::size_t c : subset) values.push_back(colours[c].value);
  return Finish(mode, PlaceValues(mode, values), false);
}

// Of candidate palettes (0xRRGGBB colours each), the one whose result is nearest the
// image: without dithering by the histogram (each colour to its nearest), with it by
// the dithered result itself, on the image at a quarter and then, for the best there,
// at half its size. A first round by the eye space's distance, then the finalists by
// CIEDE2000; the first of equal candidates wins.
std::size_t BestCandidate(const RgbImage& image, Dithering dithering,
                          const std::vector<std::vector<std::uint32_t>>& candidates) {
  // Each round keeps the best of the last; the first of equal candidates stays ahead.
  std::vector<std::size_t> left(candidates.size());
  for (std::size_t i = 0; i < left.size(); ++i) left[i] = i;
  const auto round = [&](std::size_t kept, const auto& error) {
    std::vector<std::pair<double, std::size_t>> ranked;
    for (const std::size_t i : left) ranked.emplace_back(error(candidates[i]), i);
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    ranked.resize(std::min(ranked.size(), kept));
    left.clear();
    for (const auto& entry : ranked) left.push_back(entry.second);
    std::sort(left.begin(), left.end());
  };
  if (dithering == Dithering::kNone) {
    const std::vector<HistogramEntry> histogram = BucketedHistogram(image);
    round(kFinalists, [&](const std::vector<std::uint32_t>& palette) {
      std::vector<EyeLab> labs;
      for (const std::uint32_t rgb : palette) labs.push_back(EyeLabOf(rgb));
      return MappingCost(histogram, labs);
    });
    round(1, [&](const std::vector<std::uint32_t>& palette) {
      return MappingDifference(histogram, palette);
    });
    return left.front();
  }
  const RgbImage half = HalfSize(image);
  const RgbImage quarter = HalfSize(half);
  const ResultError atQuarter(quarter, dithering);
  const ResultError atHalf(half, dithering, Difference::kCieDe2000);
  round(kDitheredFinalists, [&](const auto& palette) { return atQuarter.Of(palette); });
  round(1, [&](const auto& palette) { return atHalf.Of(palette); });
  return left.front();
}

std::uint32_t RgbOfValue(const std::vector<ColourChoice>& colours, std::int32_t value) {
  for (const ColourChoice& c : colours) {
    if (c.value == value) return c.rgb;
  }
  return 0;
}

ChosenPalette ChooseCga4(const ModeTableRow& mode, const RgbImage& image, Dithering dithering) {
  if (auto exact = ExactValues(mode, image, 4)) {
    return Finish(mode, PlaceValues(mode, *exact), true);
  }
  const std::vector<ColourChoice> colours = ModeColours(mode);
  std::vector<std::vector<std::int32_t>> values;
  std::vector<std::vector<std::uint32_t>> candidates;
  for (const auto& palette : kCgaPalettes) {
    for (std::int32_t background = 0; background < 16; ++background) {
      values.push_back({background, palette[0], palette[1], palette[2]});
      std::vector<std::uint32_t> rgbs;
      for (const std::int32_t value : values.back()) rgbs.push_back(RgbOfValue(colours, value));
      candidates.push_back(std::move(rgbs));
    }
  }
  ColourTables tables = EmptyTables(mode);
  tables.paletteValues = values[BestCandidate(image, dithering, candidates)];
  return Finish(mode, std::move(tables), false);
}

ChosenPalette ChooseCga2(const ModeTableRow& mode, const RgbImage& image, Dithering dithering) {
  ColourTables tables = EmptyTables(mode);
  tables.paletteValues = StartValues(mode);
  const std::vector<ColourChoice> colours = ModeColours(mode);
  // Black and at most one other colour: exact.
  if (auto exact = ExactValues(mode, image, 2)) {
    const auto foreground =
        std::find_if(exact->begin(), exact->end(), [](std::int32_t value) { return value != 0; });
    if (std::count(exact->begin(), exact->end(), 0) + 1 >=
        static_cast<std::ptrdiff_t>(exact->size())) {
      if (foreground != exact->end()) tables.paletteValues[1] = *foreground;
      return Finish(mode, std::move(tables), true);
    }
  }
  // From white down, so that white wins a tie.
  std::vector<std::int32_t> foregrounds;
  std::vector<std::vector<std::uint32_t>> candidates;
  for (auto c = colours.rbegin(); c != colours.rend(); ++c) {
    if (c->value == 0) continue;
    foregrounds.push_back(c->value);
    candidates.push_back({0, c->rgb});
  }
  tables.paletteValues[1] = foregrounds[BestCandidate(image, dithering, candidates)];
  return Finish(mode, std::move(tables), false);
}

// The image's colours at 6 bits a component, in order of first appearance, when there
// are at most 256 of them.
std::optional<std::vector<Rgb6>> SixBitColours(const RgbImage& image) {
  std::vector<bool> seen(1 << 18, false);
  std::vector<Rgb6> colours;
  std::uint32_t last = 0xFFFFFFFF;
  for (const std::uint32_t rgb : image.pixels) {
    if (rgb == last) continue;
    last = rgb;
    const Rgb6 six = SixBitColour(rgb);
    const std::size_t key = std::size_t{six[0]} << 12 | std::size_t{six[1]} << 6 | six[2];
    if (seen[key]) continue;
    if (colours.size() == kVgaColours) return std::nullopt;
    seen[key] = true;
    colours.push_back(six);
  }
  return colours;
}

ColourTables VgaTables(const ModeTableRow& mode, const std::vector<Rgb6>& colours) {
  ColourTables tables = EmptyTables(mode);
  for (std::size_t i = 0; i < colours.size() && i < kVgaColours; ++i) {
    const Rgb6& c = colours[i];
    tables.rgbValues[i] = c;
    tables.paletteValues[i] = PackDacValue(c[0], c[1], c[2]);
  }
  return tables;
}

// Every colour of the image shown as it is by its register value.
bool ShownExactly(const RgbImage& image) {
  const auto distinct = DistinctColours(image, kVgaColours);
  return distinct && std::all_of(distinct->begin(), distinct->end(), [](std::uint32_t rgb) {
           return DacColourRgb(SixBitColour(rgb)) == rgb;
         });
}

// At most 256 colours at 6 bits: those colours, exact only when the cut to 6 bits lost
// nothing (else dithering, when asked for, brings back the shades in between).
ChosenPalette ChooseVga256(const ModeTableRow& mode, const RgbImage& image) {
  if (auto few = SixBitColours(image)) {
    return Finish(mode, VgaTables(mode, *few), ShownExactly(image));
  }
  return Finish(mode, VgaTables(mode, QuantisedPalette(image, kVgaColours)), false);
}

}  // namespace

ChosenPalette ChoosePalette(const ModeTableRow& mode, const RgbImage& image, Dithering dithering) {
  switch (mode.colourClass) {
    case ColourClass::kCga4:
      return ChooseCga4(mode, image, dithering);
    case ColourClass::kCga2:
      return ChooseCga2(mode, image, dithering);
    case ColourClass::kEga64:
      return ChooseEga64(mode, image);
    case ColourClass::kVga256:
      return ChooseVga256(mode, image);
    case ColourClass::kEga16:
      break;
  }
  ColourTables tables = EmptyTables(mode);
  tables.paletteValues = StartValues(mode);
  const bool exact = ExactValues(mode, image, 16).has_value();
  return Finish(mode, std::move(tables), exact);
}

std::optional<ColourTables> KeptIndexedTables(const ModeTableRow& mode, const PngImage& png) {
  if (!png.Indexed()) return std::nullopt;
  const std::size_t attributes = static_cast<std::size_t>(mode.maxColour) + 1;
  std::vector<bool> used(256, false);
  for (const std::uint8_t index : png.indices) used[index] = true;
  for (std::size_t i = attributes; i < used.size(); ++i) {
    if (used[i]) return std::nullopt;
  }
  std::vector<std::uint32_t> wanted(
      png.palette.begin(),
      png.palette.begin() + static_cast<std::ptrdiff_t>(std::min(attributes, png.palette.size())));
  ColourTables tables = NearestTables(mode, wanted);
  if (mode.HasColourTables()) return tables;
  const std::vector<std::uint32_t> shown = ShownColours(mode, tables);
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    if (used[i] && shown[i] != wanted[i]) return std::nullopt;
  }
  // Attributes without a palette entry keep their start values.
  const std::vector<std::int32_t> start = StartValues(mode);
  for (std::size_t i = wanted.size(); i < attributes; ++i) tables.paletteValues[i] = start[i];
  return tables;
}

ColourTables NearestTables(const ModeTableRow& mode, const std::vector<std::uint32_t>& wanted) {
  if (mode.HasColourTables()) {
    std::vector<Rgb6> colours;
    for (const std::uint32_t rgb : wanted) colours.push_back(SixBitColour(rgb));
    return VgaTables(mode, colours);
  }
  ColourTables tables = EmptyTables(mode);
  const std::size_t attributes = static_cast<std::size_t>(mode.maxColour) + 1;
  for (std::size_t i = 0; i < wanted.size() && i < attributes; ++i) {
    const std::vector<ColourChoice> choices = AttributeChoices(mode, static_cast<int>(i));
    std::vector<std::uint32_t> rgbs;
    for (const ColourChoice& c : choices) rgbs.push_back(c.rgb);
    tables.paletteValues[i] =
        choices[static_cast<std::size_t>(NearestColour(rgbs).Find(wanted[i]))].value;
  }
  return tables;
}

}  // namespace vellamor
