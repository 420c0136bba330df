#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace testing_support {

// Component-wise equality within `tolerance` (1e-5 unless given).
inline void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tolerance = 1e-5f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

// The same rotation (either sign of the quaternion), within about 0.1 degrees.
inline ::testing::AssertionResult SameRotation(const glm::quat& a, const glm::quat& b) {
  const float d = std::abs(glm::dot(a, b));
  if (d > 1.0f - 1e-6f) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "rotations differ by " << glm::degrees(2.0f * std::acos(std::min(d, 1.0f))) << " degrees";
}

}  // namespace testing_support
