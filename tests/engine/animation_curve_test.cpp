/*
 * Checks how a curve is sampled: straight and eased spans between keys, key order, held ends, and
 * the empty and constant curves. Each test builds its own curve and shares nothing with the
 * others.
 */
#include "engine/animation_curve.hpp"

#include <gtest/gtest.h>

namespace {

using engine::AnimationCurve;

struct CurveCase {
  const char* what;
  float time;
  float expected;
};

TEST(AnimationCurve, ALinearCurveInterpolatesBetweenItsKeysAndHoldsTheEndValuesOutside) {
  // The value climbs by 2 over a time of 1, so a quarter of the way it reads -1 + 0.25 * 2 = -0.5.
  const AnimationCurve line = AnimationCurve::Linear(0.0f, -1.0f, 1.0f, 1.0f);
  const CurveCase cases[] = {
      {"start", 0.0f, -1.0f}, {"quarter", 0.25f, -0.5f}, {"middle", 0.5f, 0.0f},
      {"end", 1.0f, 1.0f},    {"before", -0.5f, -1.0f},  {"after", 3.0f, 1.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_NEAR(line.Evaluate(c.time), c.expected, 1e-6f);
  }
}

TEST(AnimationCurve, FlatTangentsEaseInAndOutAndKeysAreSortedByTime) {
  // Given out of order; a smooth step from 0 to 1 and back down to 0 at time 2.
  const AnimationCurve bump{{2.0f, 0.0f}, {0.0f, 0.0f}, {1.0f, 1.0f}};
  EXPECT_FLOAT_EQ(bump.keys().front().time, 0.0f);
  EXPECT_NEAR(bump.Evaluate(0.5f), 0.5f, 1e-6f);
  // With s = 0.25 this is 0.1875 - 0.03125 = 0.15625, below the 0.25 a straight line would give.
  EXPECT_NEAR(bump.Evaluate(0.25f), 3 * 0.0625f - 2 * 0.015625f, 1e-6f);  // 3s^2 - 2s^3
  EXPECT_NEAR(bump.Evaluate(1.0f), 1.0f, 1e-6f);
  EXPECT_NEAR(bump.Evaluate(1.5f), 0.5f, 1e-6f);
}

TEST(AnimationCurve, AnEmptyCurveReadsZeroAndAConstantOneItsValueEverywhere) {
  EXPECT_EQ(AnimationCurve().Evaluate(0.3f), 0.0f);
  const AnimationCurve c = AnimationCurve::Constant(0.7f);
  for (float t : {-1.0f, 0.0f, 0.5f, 2.0f}) EXPECT_FLOAT_EQ(c.Evaluate(t), 0.7f);
}

}  // namespace
