/*
 * Tests a roof side's yield by day part and finds the side whose tag matches exactly.
 */
#include "energy/roof_sides.hpp"

namespace energy {

bool RoofSide::ProducesIn(bool morning, bool midday, bool afternoon) const {
  // For SolarWest, morning and midday give false (both 0), afternoon true (1).
  return (morning && Yield(DayPart::Morning) > 0.0f) || (midday && Yield(DayPart::Midday) > 0.0f) ||
         (afternoon && Yield(DayPart::Afternoon) > 0.0f);
}

std::optional<size_t> RoofSideIndex(std::string_view tag) {
  for (size_t i = 0; i < kRoofSides.size(); ++i) {
    if (kRoofSides[i].tag == tag) return i;
  }
  return std::nullopt;
}

}  // namespace energy
