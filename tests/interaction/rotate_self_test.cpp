/*
 * Runs a spinner on a tilted object for known times and compares the rotation with speed times
 * time about the object's own axis. Load builds the scene and runs one frame with the spinner
 * still inactive, so the start rotation is taken before any turning. The tests then set active,
 * let time pass and look at the object, or call ResetRotation, which clears active and puts the
 * start rotation back. The last test builds its own scene, because there the start must not have
 * happened.
 */
#include "interaction/rotate_self.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "engine/engine.hpp"
#include "engine/expect_vec.hpp"

namespace {

using interaction::RotateSelf;
using testing_support::SameRotation;

constexpr std::int64_t kFrame = 20000;
const char* const kAxisError = "No valid axis (Axis name must be in all Caps)";

// Turned 30 degrees about world X, so that the object's own axes differ from the world's.
const glm::quat kStart = glm::angleAxis(glm::radians(30.0f), glm::vec3(1, 0, 0));

// The turn is multiplied on the right, which makes the axis one of the tilted object; on the left
// it would be a world axis.
glm::quat Turned(float degrees, glm::vec3 axis) {
  return kStart * glm::angleAxis(glm::radians(degrees), axis);
}

class RotateSelfTest : public ::testing::Test {
 protected:
  // A spinner on a turned object; one frame runs so that it has started.
  RotateSelf& Load(std::string axis, float speed) {
    // The strings and numbers are captured by value because the callback runs later, when the
    // scene is loaded.
    engine.RegisterScene(0, [axis, speed](engine::Scene& scene) {
      engine::SceneObject& o = scene.CreateObject("Wheel");
      o.SetLocalRotation(kStart);
      auto& spinner = o.Add<RotateSelf>();
      spinner.rotationAxis = axis;
      spinner.rotationSpeed = speed;
    });
    engine.LoadSceneNow(0);
    engine.Step(kFrame);
    return *engine.scene().Find("Wheel")->Get<RotateSelf>();
  }
  glm::quat Rotation() { return engine.scene().Find("Wheel")->rotation(); }
  void Seconds(double s) { engine.Run(s, kFrame); }

  engine::Engine engine;
};

// The first use: a spinner turns its object about its own axis while active.
TEST_F(RotateSelfTest, AnActiveSpinnerTurnsItsObjectAboutItsOwnAxisAtItsSpeed) {
  RotateSelf& spinner = Load("Z", 90.0f);
  spinner.active = true;
  Seconds(1.0);
  EXPECT_TRUE(SameRotation(Rotation(), Turned(90.0f, {0, 0, 1})));
}

struct AxisCase {
  const char* axis;
  glm::vec3 unit;  // zero: never turns
};

TEST_F(RotateSelfTest, OnlyAnUpperCaseAxisNameTurnsTheObjectAndAnyOtherLogsTheErrorOnceAtStart) {
  const AxisCase cases[] = {
      {"X", {1, 0, 0}}, {"Y", {0, 1, 0}}, {"Z", {0, 0, 1}},
      {"y", {0, 0, 0}}, {"", {0, 0, 0}},  {"XY", {0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("axis '") + c.axis + "'");
    // The engine is shared by all cases, so the error of one case would otherwise be counted in
    // the next.
    engine.log().Clear();
    RotateSelf& spinner = Load(c.axis, 45.0f);
    spinner.active = true;
    Seconds(1.0);
    const bool valid = c.unit != glm::vec3(0.0f);
    EXPECT_TRUE(SameRotation(Rotation(), valid ? Turned(45.0f, c.unit) : kStart));
    EXPECT_EQ(engine.log().Texts(),
              valid ? std::vector<std::string>{} : std::vector<std::string>{kAxisError});
    if (!valid) {
      EXPECT_EQ(engine.log().lines()[0].level, engine::DevLog::Level::Error);
    }
  }
}

TEST_F(RotateSelfTest, ResetRotationStopsTheSpinnerAndRestoresTheFirstStartRotationAtOnce) {
  RotateSelf& spinner = Load("Y", 90.0f);
  spinner.active = true;
  Seconds(0.5);
  // Replaces the whole rotation, so undoing only the spinner's own 45 degrees would not lead back
  // to the start.
  engine.scene().Find("Wheel")->SetLocalRotation(glm::angleAxis(1.0f, glm::vec3(0, 0, 1)));  // carried away
  spinner.ResetRotation();
  EXPECT_FALSE(spinner.active);
  // Compared exactly, not with SameRotation: the reset writes back the stored rotation and
  // computes nothing.
  EXPECT_EQ(Rotation(), kStart);
  Seconds(0.2);
  EXPECT_EQ(Rotation(), kStart);
}

TEST_F(RotateSelfTest, ClearingActiveHoldsTheRotationReachedAndASpeedChangeActsFromTheNextFrame) {
  RotateSelf& spinner = Load("X", 90.0f);
  spinner.active = true;
  Seconds(0.5);
  spinner.active = false;
  Seconds(0.2);
  // 0.5 s at 90 degrees per second gives 45; the 0.2 s without active add nothing.
  EXPECT_TRUE(SameRotation(Rotation(), Turned(45.0f, {1, 0, 0})));
  spinner.active = true;
  spinner.rotationSpeed = -180.0f;
  engine.Step(kFrame);  // one frame at the new speed: -3.6 degrees
  EXPECT_TRUE(SameRotation(Rotation(), Turned(41.4f, {1, 0, 0})));
  // The 41.4 degrees left take 41.4 / 180 = 0.23 s to undo.
  Seconds(0.23);
  EXPECT_TRUE(SameRotation(Rotation(), kStart));
}

TEST_F(RotateSelfTest, ResetRotationBeforeTheStartKeepsTheCurrentRotation) {
  engine.RegisterScene(0, [](engine::Scene& scene) {
    engine::SceneObject& parent = scene.CreateObject("Figure");
    // The inactive parent keeps the spinner from starting, so no start rotation has been taken
    // when the reset comes.
    parent.SetActive(false);
    engine::SceneObject& wheel = scene.CreateObject("Wheel", &parent);
    wheel.SetLocalRotation(kStart);
    auto& spinner = wheel.Add<RotateSelf>();
    spinner.rotationAxis = "Z";
    spinner.rotationSpeed = 90.0f;
    // Set so that the reset has something to clear even on a spinner that never started.
    spinner.active = true;
  });
  engine.LoadSceneNow(0);
  engine.Step(kFrame);
  RotateSelf& spinner = *engine.scene().Find("Wheel")->Get<RotateSelf>();
  spinner.ResetRotation();
  EXPECT_FALSE(spinner.active);
  // A reset that wrote a default rotation instead would lose the 30 degree tilt.
  EXPECT_EQ(Rotation(), kStart);
}

}  // namespace
