#include "interaction/rotation_smoother.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "interaction/interaction_fixture.hpp"
#include "vr/grabbable.hpp"

namespace {

using interaction::RotationSmoother;
using vr::HandSide;

// A handle (grabbable with the smoother) and the wheel that keeps turning after it is let go.
class RotationSmootherTest : public testkit::InteractionTest {
 protected:
  void SetUp() override {
    InteractionTest::SetUp();
    Load([](engine::Scene& s) {
      engine::SceneObject& handle = s.CreateObject("Handle");
      handle.SetLocalPosition({0, 1, 1});
      handle.Add<vr::Grabbable>();
      auto& smoother = handle.Add<RotationSmoother>();
      smoother.smoothedTransform = &s.CreateObject("Wheel");
    });
  }
  engine::SceneObject& handle() { return *engine.scene().Find("Handle"); }
  float WheelRoll() { return engine.scene().Find("Wheel")->localEulerAngles().z; }
  void SetYaw(float degrees) { handle().SetEulerAngles({0, degrees, 0}); }

  // Holds the handle for one frame per yaw, at that yaw, then lets go; returns the wheel's turn in each of
  // `frames` free frames that follow.
  std::vector<float> HoldAndLetGo(std::vector<float> yaws, int frames) {
    player.Grab(HandSide::Right, *handle().Get<vr::Grabbable>());
    for (float yaw : yaws) {
      SetYaw(yaw);
      Frames(1);
    }
    player.LetGo(HandSide::Right);
    std::vector<float> turns;
    for (int i = 0; i < frames; ++i) {
      const float before = WheelRoll();
      Frames(1);
      turns.push_back(std::remainder(WheelRoll() - before, 360.0f));
    }
    return turns;
  }
};

struct CoastCase {
  const char* what;
  float from, to;
  std::vector<float> turns;
};

TEST_F(RotationSmootherTest, ALetGoHandleKeepsTheWheelTurningByItsLastTurnFadingEachFrameAndCapped) {
  const CoastCase cases[] = {
      {"10 degrees: capped at 7.5, then 0.97 of the last", 100, 110, {7.5f, 7.275f, 7.05675f}},
      {"3 degrees back", 203, 200, {-2.91f, -2.8227f}},
      {"2 degrees across 0 upward is +2, not -358", 359, 1, {1.94f, 1.8818f}},
      {"2 degrees across 0 downward is -2, not +358", 1, 359, {-1.94f, -1.8818f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<float> turns = HoldAndLetGo({c.from, c.to}, static_cast<int>(c.turns.size()));
    for (size_t i = 0; i < turns.size(); ++i) EXPECT_NEAR(turns[i], c.turns[i], 1e-3f) << "free frame " << i;
    Frames(400);  // coasts out
  }
}

TEST_F(RotationSmootherTest, ANewHoldMeasuresFromWhereTheHandleIsNotFromWhereTheLastHoldLeftIt) {
  HoldAndLetGo({10, 12}, 400);
  // Turned to 100 degrees while free; a hold of one frame must not count that as a turn.
  EXPECT_EQ(HoldAndLetGo({100}, 1), std::vector<float>{0.0f});
}

TEST_F(RotationSmootherTest, TheWheelStaysWhileTheHandleIsHeldAndBeforeItWasEverHeld) {
  Frames(3);
  EXPECT_NEAR(WheelRoll(), 0.0f, 1e-4f);
  HoldAndLetGo({0, 5, 10}, 0);
  EXPECT_NEAR(WheelRoll(), 0.0f, 1e-4f);
}

}  // namespace
