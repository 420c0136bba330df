/*
 * Checks that the pose and the pointing flag of each hand depend on whether that hand's position
 * lies in a box trigger. LoadZone builds the box and the component that refers to it, MoveHands
 * places both hands and runs one frame, and the tests then read poses and flags. The zone must
 * therefore be loaded before the hands move.
 */
#include "interaction/button_pointer.hpp"

#include <gtest/gtest.h>

#include "interaction/interaction_fixture.hpp"

namespace {

using interaction::ButtonPointer;
using vr::HandSide;

constexpr HandSide R = HandSide::Right;
constexpr HandSide L = HandSide::Left;
constexpr glm::vec3 kZoneCentre{0.0f, 1.0f, 0.5f};  // the zone is 0.6 wide: x from -0.3 to 0.3

class ButtonPointerTest : public testkit::InteractionTest {
 protected:
  void LoadZone() {
    Load([](engine::Scene& scene) {
      engine::SceneObject& zone = scene.CreateObject("Zone");
      zone.SetLocalPosition(kZoneCentre);
      auto& box = zone.Add<engine::BoxCollider>();
      box.size = {0.6f, 0.4f, 0.4f};
      box.isTrigger = true;
      scene.CreateObject("Pointer").Add<ButtonPointer>().handPosValid = &box;
    });
  }
  // Both positions are set before the single frame runs, so the two hands are judged in the same
  // update.
  void MoveHands(glm::vec3 right, glm::vec3 left) {
    player.SetHandPosition(R, right);
    player.SetHandPosition(L, left);
    Frames(1);
  }
};

struct ZoneCase {
  const char* what;
  glm::vec3 right;
  glm::vec3 left;
  bool rightInside;
  bool leftInside;
};

TEST_F(ButtonPointerTest, EachHandPointsInsideTheBoxBoundaryIncludedAndShowsDefaultOutside) {
  const glm::vec3 out = testkit::RestPosition(R);
  const glm::vec3 outLeft = testkit::RestPosition(L);
  // Half the 0.6 width is 0.3, so an x offset of 0.3 still counts as inside, while 0.3001 is the
  // first value tried outside.
  const ZoneCase cases[] = {
      {"neither", out, outLeft, false, false},
      {"right inside", kZoneCentre, outLeft, true, false},
      {"left inside", out, kZoneCentre, false, true},
      {"both inside", kZoneCentre + glm::vec3(0.1f, 0, 0), kZoneCentre - glm::vec3(0.1f, 0, 0), true, true},
      {"right on the boundary", kZoneCentre + glm::vec3(0.3f, 0, 0), outLeft, true, false},
      {"right just past the boundary", kZoneCentre + glm::vec3(0.3001f, 0, 0), outLeft, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ResetInteraction();
    LoadZone();
    // The zone overrides whatever another writer set before it.
    rig.controller->SetDefaultPoseOverride(R, "Pointing");
    rig.controller->SetDefaultPoseOverride(L, "Pointing");
    MoveHands(c.right, c.left);
    EXPECT_EQ(Pose(R), c.rightInside ? "Pointing" : "Default");
    EXPECT_EQ(Pose(L), c.leftInside ? "Pointing" : "Default");
    // The flags are static, so they are shared by all instances and read without finding the
    // component.
    EXPECT_EQ(ButtonPointer::rightHandPointing, c.rightInside);
    EXPECT_EQ(ButtonPointer::leftHandPointing, c.leftInside);
  }
}

TEST_F(ButtonPointerTest, AHandLeavingTheZoneShowsDefaultInTheSameFrame) {
  LoadZone();
  MoveHands(kZoneCentre, testkit::RestPosition(L));
  // Stops here if the hand never pointed, since a later "Default" would then prove nothing.
  ASSERT_EQ(Pose(R), "Pointing");
  MoveHands(testkit::RestPosition(R), testkit::RestPosition(L));
  EXPECT_EQ(Pose(R), "Default");
  EXPECT_FALSE(ButtonPointer::rightHandPointing);
}

}  // namespace
