#include "interaction/local_rotator.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/expect_vec.hpp"
#include "engine/test_scene.hpp"

namespace {

using interaction::LocalRotator;
using testing_support::SameRotation;

const glm::quat kStart = glm::angleAxis(glm::radians(30.0f), glm::vec3(1, 0, 0));

constexpr std::int64_t kFrame = 15625;  // 1/64 s: loop times add up exactly

// A swing on a turned object; the curve rises from 0 at loop start to 1 at loop end.
struct RotatorScene : testing_support::TestEngine {
  explicit RotatorScene(float loopLength, float offset = 0.5f)
      : TestEngine([=](engine::Scene& s) {
          engine::SceneObject& o = s.CreateObject("Door");
          o.SetLocalRotation(kStart);
          auto& r = o.Add<LocalRotator>();
          r.Curve = engine::AnimationCurve::Linear(0, 0, 1, 1);
          r.LoopLength = loopLength;
          r.Offset = offset;
          r.Axis = {0, 2, 0};  // not unit: the swing is still about Y by the full angle
        }) {}
  engine::SceneObject& door() { return *scene().Find("Door"); }
  // The rotation the swing gives at loop time t (seconds).
  glm::quat At(float loopTime, float loopLength = 2.0f) {
    return glm::angleAxis(glm::radians(loopTime / loopLength * 15.0f), glm::vec3(0, 1, 0)) * kStart;
  }
};

TEST(LocalRotator, TheFirstFrameReadsTheCurveAtOffsetPlusFrameTimeAndTheLoopWrapsAtItsLength) {
  RotatorScene r(2.0f);
  r.Frame(kFrame);
  EXPECT_TRUE(SameRotation(r.door().localRotation(), r.At(0.5f + 1 / 64.0f)));
  r.Frames(94, kFrame);
  EXPECT_TRUE(SameRotation(r.door().localRotation(), r.At(2.0f - 1 / 64.0f)));
  r.Frame(kFrame);  // loop time 2.0 wraps to the start of the loop
  EXPECT_TRUE(SameRotation(r.door().localRotation(), r.At(0.0f)));
  r.Frame(kFrame);
  EXPECT_TRUE(SameRotation(r.door().localRotation(), r.At(1 / 64.0f)));
}

TEST(LocalRotator, EveryEnableRestartsTheLoopAtOffsetAndTheStartRotationIsTakenOnce) {
  RotatorScene r(2.0f);
  r.Frames(30, kFrame);
  r.door().SetActive(false);
  r.door().SetActive(true);
  r.Frame(kFrame);
  EXPECT_TRUE(SameRotation(r.door().localRotation(), r.At(0.5f + 1 / 64.0f)))
      << "a swing measured from the swung rotation would drift with every enable";
}

TEST(LocalRotator, ALoopWithoutLengthKeepsTheStartRotationAndReportsItOnce) {
  for (float length : {0.0f, -1.0f}) {
    SCOPED_TRACE(length);
    RotatorScene r(length);
    r.Frames(3);
    EXPECT_TRUE(SameRotation(r.door().localRotation(), kStart));
    EXPECT_FALSE(std::isnan(r.door().localRotation().w));
    EXPECT_EQ(r.engine.log().Texts(), std::vector<std::string>{"LocalRotator: LoopLength must be above 0"});
  }
}

}  // namespace
