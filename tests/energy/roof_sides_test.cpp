/*
 * Pins down the roof side table that the solar line tests index by position: the share of each
 * side by day part, whether a side produces under a set of flags, and the lookup from tag to
 * index. The order north, east, west, south is part of what is checked.
 */
#include "energy/roof_sides.hpp"

#include <gtest/gtest.h>

namespace {

using energy::DayPart;
using energy::kRoofSides;

TEST(RoofSides, TheYieldTableHoldsEachSidesShareByDayPart) {
  struct Row {
    const char* tag;
    float morning, midday, afternoon;
  };
  const Row expected[] = {{"SolarNorth", 0.2f, 0.0f, 0.2f},
                          {"SolarEast", 1.0f, 0.0f, 0.0f},
                          {"SolarWest", 0.0f, 0.0f, 1.0f},
                          {"SolarSouth", 0.33f, 1.0f, 0.33f}};
  ASSERT_EQ(kRoofSides.size(), std::size(expected));
  for (size_t i = 0; i < kRoofSides.size(); ++i) {
    EXPECT_EQ(kRoofSides[i].tag, expected[i].tag);
    // The factors are compared exactly, without a tolerance, so even a tiny change to a table
    // value fails here.
    EXPECT_EQ(kRoofSides[i].Yield(DayPart::Morning), expected[i].morning) << expected[i].tag;
    EXPECT_EQ(kRoofSides[i].Yield(DayPart::Midday), expected[i].midday) << expected[i].tag;
    EXPECT_EQ(kRoofSides[i].Yield(DayPart::Afternoon), expected[i].afternoon) << expected[i].tag;
  }
}

TEST(RoofSides, ASideProducesWhenAnySetDayPartHasAFactorAboveZero) {
  // Per side (North, East, West, South): morning only, midday only, afternoon only, midday and afternoon,
  // none set.
  const char* expected[] = {"1-0-1-1-0", "1-0-0-0-0", "0-0-1-1-0", "1-1-1-1-0"};
  for (size_t i = 0; i < kRoofSides.size(); ++i) {
    const auto& side = kRoofSides[i];
    std::string got;
    for (auto [m, d, a] :
         {std::tuple{true, false, false}, std::tuple{false, true, false}, std::tuple{false, false, true},
          std::tuple{false, true, true}, std::tuple{false, false, false}}) {
      if (!got.empty()) got += '-';
      // One factor above zero is enough: north has 0 at midday and 0.2 in the afternoon, so with
      // both flags set it produces, and its string reads "1-0-1-1-0".
      got += side.ProducesIn(m, d, a) ? '1' : '0';
    }
    EXPECT_EQ(got, expected[i]) << side.tag;
  }
}

// The lookup is case-sensitive and takes no prefix; anything else gives an empty optional, which
// callers must tell apart from index 0, north.
TEST(RoofSides, OnlyTheFourExactTagsNameASide) {
  EXPECT_EQ(energy::RoofSideIndex("SolarNorth"), 0u);
  EXPECT_EQ(energy::RoofSideIndex("SolarSouth"), 3u);
  EXPECT_EQ(energy::RoofSideIndex("solarsouth"), std::nullopt);
  EXPECT_EQ(energy::RoofSideIndex("Solar"), std::nullopt);
  EXPECT_EQ(energy::RoofSideIndex(""), std::nullopt);
}

}  // namespace
