/*
 * Checks the conversions between Euler angles in degrees, quaternions and look directions, first
 * as free functions and then through scene objects. Rotations are mostly compared by where they
 * carry the axes, because different angles, or a quaternion and its negative, can stand for the
 * same rotation.
 */
#include "engine/rotation.hpp"

#include <gtest/gtest.h>

#include "engine/expect_vec.hpp"
#include "test_scene.hpp"

namespace {

using testing_support::ExpectNear;

// Two carried axes are enough to fix a rotation, as the third follows from their cross product.
struct EulerCase {
  glm::vec3 angles;
  glm::vec3 forward;  // where (0, 0, 1) goes
  glm::vec3 up;       // where (0, 1, 0) goes
};

// The cases with two angles settle the order. For (0, 90, 90), roll takes up to -x and yaw then
// takes -x to +z; with yaw first, up would end at -x.
TEST(Rotation, EulerAnglesTurnRollFirstThenPitchThenYaw) {
  const EulerCase cases[] = {
      {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {{0, 90, 0}, {1, 0, 0}, {0, 1, 0}},    // yaw right
      {{90, 0, 0}, {0, -1, 0}, {0, 0, 1}},   // pitch down
      {{0, 0, 90}, {0, 0, 1}, {-1, 0, 0}},   // roll left
      {{90, 90, 0}, {0, -1, 0}, {1, 0, 0}},  // pitch, then yaw carries the pitched up to the right
      {{0, 90, 90}, {1, 0, 0}, {0, 0, 1}},   // roll, then yaw
      {{45, 0, 0}, {0, -0.70710678f, 0.70710678f}, {0, 0.70710678f, 0.70710678f}},
  };
  for (const EulerCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.angles.x << " " << c.angles.y << " " << c.angles.z);
    const glm::quat q = engine::EulerRotation(c.angles);
    ExpectNear(q * glm::vec3(0, 0, 1), c.forward);
    ExpectNear(q * glm::vec3(0, 1, 0), c.up);
  }
}

TEST(Rotation, AnglesReadBackInZeroTo360) {
  const struct {
    glm::vec3 in;
    glm::vec3 out;
  } cases[] = {
      {{0, 0, 0}, {0, 0, 0}},           {{10, 20, 30}, {10, 20, 30}},
      {{-10, 0, 0}, {350, 0, 0}},       {{0, -90, 0}, {0, 270, 0}},
      {{0, 450, 0}, {0, 90, 0}},        {{0, 0, -45}, {0, 0, 315}},
      {{30, 200, 100}, {30, 200, 100}}, {{89, 10, 5}, {89, 10, 5}},
      {{90, 30, 0}, {90, 30, 0}},  // straight down: the roll folds into the yaw
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.in.x << " " << c.in.y << " " << c.in.z);
    const glm::vec3 read = engine::EulerAngles(engine::EulerRotation(c.in));
    // The plain difference does not wrap: a reading just under 360 would fail against an expected
    // 0, though it is nearly the same angle.
    EXPECT_NEAR(read.x, c.out.x, 2e-3f);
    EXPECT_NEAR(read.y, c.out.y, 2e-3f);
    EXPECT_NEAR(read.z, c.out.z, 2e-3f);
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(read[i], 0.0f);
      EXPECT_LT(read[i], 360.0f);
    }
  }
}

TEST(Rotation, PitchBeyondTheVerticalReadsAsTheSameRotation) {
  // (100, 0, 0) is the rotation (80, 180, 180): any reading must turn the axes the same way.
  const glm::quat q = engine::EulerRotation({100, 0, 0});
  const glm::quat back = engine::EulerRotation(engine::EulerAngles(q));
  ExpectNear(back * glm::vec3(0, 0, 1), q * glm::vec3(0, 0, 1));
  ExpectNear(back * glm::vec3(0, 1, 0), q * glm::vec3(0, 1, 0));
}

TEST(Rotation, WrapKeepsTinyNegativeAnglesBelow360) {
  // Floats near 360 are about 3e-5 apart, so -1e-6 + 360 rounds to 360 itself, which is outside
  // the range and has to become 0.
  EXPECT_EQ(engine::WrapDegrees(-1e-6f), 0.0f);
  EXPECT_EQ(engine::WrapDegrees(360.0f), 0.0f);
  EXPECT_EQ(engine::WrapDegrees(-720.0f), 0.0f);
  EXPECT_FLOAT_EQ(engine::WrapDegrees(725.0f), 5.0f);
}

TEST(Rotation, LookRotationBuildsRightAsUpCrossForward) {
  const glm::quat q = engine::LookRotation({1, 0, 0});
  ExpectNear(q * glm::vec3(0, 0, 1), {1, 0, 0});
  // Up (0, 1, 0) cross forward (1, 0, 0) is (0, 0, -1).
  ExpectNear(q * glm::vec3(1, 0, 0), {0, 0, -1});
  ExpectNear(q * glm::vec3(0, 1, 0), {0, 1, 0});

  const glm::quat tilted = engine::LookRotation({0, 0, 1}, {1, 1, 0});  // up leans right: rolled
  ExpectNear(tilted * glm::vec3(0, 1, 0), glm::normalize(glm::vec3(1, 1, 0)));
}

TEST(Rotation, LookRotationEdgeCases) {
  const glm::quat zero = engine::LookRotation({0, 0, 0});
  EXPECT_EQ(zero, glm::quat(1, 0, 0, 0));
  // The cross product of parallel vectors is zero, and normalising it would give NaN, so this
  // direction needs another way to find its right axis.
  const glm::quat straightUp = engine::LookRotation({0, 2, 0});  // forward parallel to up
  ExpectNear(straightUp * glm::vec3(0, 0, 1), {0, 1, 0});
  EXPECT_FALSE(glm::any(glm::isnan(glm::vec4(straightUp.x, straightUp.y, straightUp.z, straightUp.w))));
}

TEST(Rotation, SceneObjectEulerAndLookAtWorkInLocalAndWorldSpace) {
  testing_support::TestEngine t;
  engine::SceneObject& parent = t.scene().CreateObject("parent");
  engine::SceneObject& child = t.scene().CreateObject("child", &parent);
  parent.SetLocalEulerAngles({0, 90, 0});
  child.SetLocalEulerAngles({0, 10, 0});
  ExpectNear(child.localEulerAngles(), {0, 10, 0});
  // Both turns are about the same axis, so they add up: 90 + 10.
  ExpectNear(child.eulerAngles(), {0, 100, 0});

  child.SetEulerAngles({0, 45, 0});
  // The parent already turns by 90, so a world yaw of 45 needs a local yaw of -45, read back as
  // 315.
  ExpectNear(child.localEulerAngles(), {0, 315, 0});

  parent.SetPosition({1, 0, 0});
  // The child has no offset from its parent and so stands at (1, 0, 0), which leaves only z in the
  // direction.
  child.LookAt({1, 0, -5});  // straight back along -Z
  ExpectNear(child.forward(), {0, 0, -1});
  const glm::quat before = child.rotation();
  child.LookAt(child.position());  // no direction: unchanged
  EXPECT_EQ(child.rotation(), before);
}

}  // namespace
