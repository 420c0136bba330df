/*
 * Builds a small chain of jointed bodies and checks how joints are looked up, destroyed and judged
 * to be linked. Destroying takes effect in two stages: lookups stop finding a component at once,
 * while handles to it go missing only after a frame has run. The tests therefore call Frame()
 * between a Destroy and the checks that depend on it.
 */
#include "engine/ragdoll_joint.hpp"

#include <gtest/gtest.h>

#include "engine/physics.hpp"
#include "engine/test_scene.hpp"

namespace {

using engine::RagdollJoint;
using engine::RigidBody;

// A limb chain: a torso with a body, an arm joined to it, and an inactive hand joined to the arm.
struct Ragdoll {
  // Handles, not pointers, so that a test can still ask Missing() after the target is destroyed.
  engine::Handle<engine::SceneObject> torso, arm, hand;
  engine::Handle<RagdollJoint> shoulder, wrist;
};

Ragdoll BuildRagdoll(engine::Scene& scene) {
  Ragdoll r;
  engine::SceneObject& torso = scene.CreateObject("Torso");
  auto& torsoBody = torso.Add<RigidBody>();
  engine::SceneObject& arm = scene.CreateObject("Arm", &torso);
  auto& armBody = arm.Add<RigidBody>();
  r.shoulder = &arm.Add<RagdollJoint>();
  r.shoulder->connectedBody = &torsoBody;
  engine::SceneObject& hand = scene.CreateObject("Hand", &arm);
  hand.Add<RigidBody>();
  r.wrist = &hand.Add<RagdollJoint>();
  r.wrist->connectedBody = &armBody;
  // Makes the two kinds of lookup differ: the wrist counts when inactive objects are included,
  // giving 2 joints, and is left out otherwise, giving 1.
  hand.SetActive(false);
  r.torso = &torso;
  r.arm = &arm;
  r.hand = &hand;
  return r;
}

TEST(RagdollJoint, JointsUnderAnObjectAreFoundAndGoneAtTheEndOfTheFrameTheyAreDestroyedIn) {
  testing_support::TestEngine t;
  const Ragdoll r = BuildRagdoll(t.scene());
  const auto joints = r.torso->GetAllIncludingInactive<RagdollJoint>();
  ASSERT_EQ(joints.size(), 2u);
  EXPECT_EQ(r.torso->FindAllActiveInChildren<RagdollJoint>().size(), 1u) << "the hand is inactive";
  for (RagdollJoint* j : joints) t.scene().Destroy(*j);
  EXPECT_TRUE(r.torso->GetAllIncludingInactive<RagdollJoint>().empty())
      << "a destroyed joint is no longer found";
  EXPECT_FALSE(r.shoulder.Missing()) << "destruction waits for the end of the frame";
  t.Frame();
  EXPECT_TRUE(r.shoulder.Missing());
  EXPECT_TRUE(r.wrist.Missing());
  EXPECT_EQ(r.torso->GetAllIncludingInactive<RigidBody>().size(), 3u) << "the bodies stay";
  EXPECT_EQ(t.scene().Validate(), "");
}

TEST(RagdollJoint, AJointIsLinkedWhileItsOwnBodyAndItsConnectedBodyAreThere) {
  testing_support::TestEngine t;
  const Ragdoll r = BuildRagdoll(t.scene());
  EXPECT_TRUE(r.shoulder->IsLinked());
  EXPECT_EQ(r.shoulder->body(), r.arm->Get<RigidBody>());
  t.scene().Destroy(*r.torso->Get<RigidBody>());
  t.Frame();
  EXPECT_FALSE(r.shoulder->IsLinked()) << "its connected body is gone";
  // An empty handle and one whose target was destroyed are different states: the first ties the
  // joint to the world and counts as linked, the second does not.
  r.shoulder->connectedBody.Reset();
  EXPECT_TRUE(r.shoulder->IsLinked()) << "tied to the world";
  t.scene().Destroy(*r.arm->Get<RigidBody>());
  t.Frame();
  EXPECT_FALSE(r.shoulder->IsLinked()) << "its own body is gone";
}

}  // namespace
