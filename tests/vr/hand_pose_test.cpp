/*
 * Follows the name of a hand's runtime pose through a default override, a grab and a release.
 */
#include "vr/hand_pose.hpp"

#include <gtest/gtest.h>

#include "vr/avatar_fixture.hpp"
#include "vr/grabbable.hpp"

namespace {

using vr::HandSide;

class HandPoseTest : public testkit::AvatarTest {};

TEST_F(HandPoseTest, AHandShowsItsDefaultPoseOverrideAndGrabWhileItHoldsSomething) {
  engine::Handle<vr::Grabbable> ball;
  Load([&ball](engine::Scene& scene) {
    engine::SceneObject& o = scene.CreateObject("Ball");
    o.SetLocalPosition({0, 1, 1});
    ball = &o.Add<vr::Grabbable>();
  });
  auto pose = [this](HandSide side) { return rig.avatar->RuntimeHandPose(side).name; };
  EXPECT_EQ(pose(HandSide::Left), "Default");
  rig.controller->SetDefaultPoseOverride(HandSide::Left, "Pointing");
  EXPECT_EQ(pose(HandSide::Left), "Pointing");
  EXPECT_EQ(pose(HandSide::Right), "Default") << "each hand has its own";
  player.Grab(HandSide::Left, *ball);
  // The grab is given a frame to take effect before the pose is read, and so is the release below.
  Frames(1);
  EXPECT_EQ(pose(HandSide::Left), "Grab");
  player.LetGo(HandSide::Left);
  Frames(1);
  // The override outlasts the grab, so the hand returns to Pointing and not to Default.
  EXPECT_EQ(pose(HandSide::Left), "Pointing");
}

}  // namespace
