/*
 * Checks that a right hand within a trigger sphere takes the "Pointing" pose and sets a static
 * flag, and that a left hand there does neither. Each test builds the zone, then moves a hand and
 * runs one frame, so that the pose is updated before it is read.
 */
#include "interaction/watch_pointer.hpp"

#include <gtest/gtest.h>

#include "interaction/interaction_fixture.hpp"

namespace {

using interaction::WatchPointer;
using vr::HandSide;

constexpr glm::vec3 kWatch{-0.3f, 1.1f, 0.3f};

class WatchPointerTest : public testkit::InteractionTest {
 protected:
  void LoadZone() {
    Load([](engine::Scene& scene) {
      engine::SceneObject& zone = scene.CreateObject("WatchZone");
      zone.SetLocalPosition(kWatch);
      auto& sphere = zone.Add<engine::SphereCollider>();
      sphere.radius = 0.25f;
      sphere.isTrigger = true;
      scene.CreateObject("WatchPointer").Add<WatchPointer>().handPosValid = &sphere;
    });
  }
  void MoveHand(HandSide hand, glm::vec3 to) {
    player.SetHandPosition(hand, to);
    Frames(1);
  }
};

TEST_F(WatchPointerTest, TheRightHandInsideTheSphereBoundaryIncludedPointsAndKeepsPointingAfterItLeaves) {
  LoadZone();
  MoveHand(HandSide::Right, kWatch + glm::vec3(0.25f, 0, 0));  // on the boundary
  EXPECT_EQ(Pose(HandSide::Right), "Pointing");
  EXPECT_TRUE(WatchPointer::rightHandPointing);
  MoveHand(HandSide::Right, testkit::RestPosition(HandSide::Right));
  // The wait gives a delayed return to "Default" time to show itself.
  Seconds(0.1);
  EXPECT_EQ(Pose(HandSide::Right), "Pointing");  // it never restores "Default"
  EXPECT_TRUE(WatchPointer::rightHandPointing);
}

TEST_F(WatchPointerTest, TheLeftHandAndARightHandJustOutsideChangeNothing) {
  LoadZone();
  MoveHand(HandSide::Left, kWatch);
  // The hand is 0.0001 beyond the 0.25 radius, while the left hand stays at the centre.
  MoveHand(HandSide::Right, kWatch + glm::vec3(0.2501f, 0, 0));
  EXPECT_EQ(Pose(HandSide::Left), "Default");
  EXPECT_EQ(Pose(HandSide::Right), "Default");
  // The static flag outlives a scene and is true at the end of the test above, so this also relies
  // on it being cleared between tests.
  EXPECT_FALSE(WatchPointer::rightHandPointing);
}

}  // namespace
