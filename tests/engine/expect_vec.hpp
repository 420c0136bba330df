#pragma once

#include <gtest/gtest.h>

#include <glm/glm.hpp>

namespace testing_support {

// Component-wise equality within 1e-5.
inline void ExpectNear(const glm::vec3& a, const glm::vec3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-5f);
  EXPECT_NEAR(a.y, b.y, 1e-5f);
  EXPECT_NEAR(a.z, b.z, 1e-5f);
}

}  // namespace testing_support
