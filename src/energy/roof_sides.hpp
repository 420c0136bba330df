#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace energy {

// The parts of the day in which panels can yield.
enum class DayPart { Morning, Midday, Afternoon };

// A roof side of the house: the tag of its anchors and the share of `produceSolar` one panel yields per
// simulated hour in each day part (early morning and night yield nothing). A side produces in the day parts
// where its factor is above 0: production, the panel particles and the panel connection lines all follow
// this one rule.
struct RoofSide {
  std::string_view tag;
  std::array<float, 3> yield{};  // indexed by DayPart

  float Yield(DayPart part) const { return yield[static_cast<size_t>(part)]; }
  // True when one of the set day parts (they are not exclusive) has a factor above 0.
  bool ProducesIn(bool morning, bool midday, bool afternoon) const;
};

// North, East, West, South: the order every side list is walked in.
inline constexpr std::array<RoofSide, 4> kRoofSides{{
    {"SolarNorth", {0.2f, 0.0f, 0.2f}},
    {"SolarEast", {1.0f, 0.0f, 0.0f}},
    {"SolarWest", {0.0f, 0.0f, 1.0f}},
    {"SolarSouth", {0.33f, 1.0f, 0.33f}},  // 0.33, not a third
}};

// The index in kRoofSides of the side an anchor or line tag names.
std::optional<size_t> RoofSideIndex(std::string_view tag);

}  // namespace energy
