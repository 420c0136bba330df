#include "engine/random.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(Random, TheSameSeedGivesTheSameNumbers) {
  engine::Random a(42), b(42), c(43);
  std::vector<float> fromA, fromB, fromC;
  for (int i = 0; i < 5; ++i) {
    fromA.push_back(a.Range(-1.0f, 1.0f));
    fromB.push_back(b.Range(-1.0f, 1.0f));
    fromC.push_back(c.Range(-1.0f, 1.0f));
  }
  EXPECT_EQ(fromA, fromB);
  EXPECT_NE(fromA, fromC);
  for (float v : fromA) {
    EXPECT_GE(v, -1.0f);
    EXPECT_LT(v, 1.0f);
  }
}

// Seeds whose first draw has its top 24 bits all set, and all clear.
constexpr std::uint32_t kTopDrawSeed = 14784396;
constexpr std::uint32_t kBottomDrawSeed = 68341133;

TEST(Random, TheClosedRangeReachesBothEndsWhereTheHalfOpenOneStopsShortOfItsMaximum) {
  struct Case {
    std::uint32_t seed;
    float min, max;
    float closed;    // the first RangeClosed draw
    float halfOpen;  // the first Range draw
  };
  const Case cases[] = {
      {kTopDrawSeed, 0.0f, 1.0f, 1.0f, 0.99999994f},
      {kTopDrawSeed, 0.75f, 1.25f, 1.25f, 1.25f},  // the half-open draw rounds up to its maximum here
      {kTopDrawSeed, -0.3f, 0.7f, 0.7f, 0.69999993f},
      {kBottomDrawSeed, 0.0f, 1.0f, 0.0f, 0.0f},
      {kBottomDrawSeed, 0.75f, 1.25f, 0.75f, 0.75f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "seed " << c.seed << ", " << c.min << " to " << c.max);
    EXPECT_EQ(engine::Random(c.seed).RangeClosed(c.min, c.max), c.closed);
    EXPECT_EQ(engine::Random(c.seed).Range(c.min, c.max), c.halfOpen);
  }
}

}  // namespace
