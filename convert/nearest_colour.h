// The nearest of a set of palette colours to the eye (in the eye space of
// colour_science.h), found quickly: the palette is kept sorted by lightness, and a
// search walks out from the lightness of the colour looked for, stopping once the
// lightness difference alone exceeds the best distance found.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "convert/colour_science.h"

namespace vellamor {

class NearestColour {
 public:
  // palette: 0xRRGGBB entries; the first of equal entries wins.
  explicit NearestColour(std::span<const std::uint32_t> palette);

  // The index of the entry nearest to the colour.
  int Find(const EyeLab& colour) const;
  int Find(std::uint32_t rgb) const { return Find(EyeLabOf(rgb)); }

  const EyeLab& Entry(int index) const { return labs_[static_cast<std::size_t>(index)]; }

 private:
  struct Sorted {
    EyeLab lab;
    int index;
  };
  std::vector<EyeLab> labs_;    // by palette index
  std::vector<Sorted> sorted_;  // by lightness
};

}  // namespace vellamor
