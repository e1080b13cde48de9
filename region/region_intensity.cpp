#include "region/region_intensity.h"

namespace vellamor {

// Not built yet: leaves the picture and the palette as they were.
void AdjustRegionIntensity(Editor& /*editor*/, int /*factor*/, int /*x1*/, int /*y1*/, int /*x2*/,
                           int /*y2*/) {}

}  // namespace vellamor
