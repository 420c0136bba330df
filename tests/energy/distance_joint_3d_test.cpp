/*
 * Checks a distance joint on two levels: the static Step calculation with hand-picked vectors, and
 * the component inside a running scene. Step gets the body's state and the point it hangs from,
 * and the tests compare the returned position and velocity with worked values. The scene tests
 * share JointScene, which loads a node below an anchor and is then advanced frame by frame.
 */
#include "energy/distance_joint_3d.hpp"

#include <gtest/gtest.h>

#include "engine/engine.hpp"
#include "engine/expect_vec.hpp"

namespace {

using energy::DistanceJoint3D;
using testing_support::ExpectNear;

constexpr glm::vec3 kGravity{0.0f, -9.81f, 0.0f};

TEST(DistanceJoint3D, AStepPutsTheBodyAtItsDistanceAndKeepsTheDampedCrossVelocity) {
  const auto m = DistanceJoint3D::Step({0, -2, 0}, {1, 0, 0}, {0, 0, 0}, 1.0f, kGravity, 0.1f, 5.0f, 0.02f);
  // The offset (0, -2, 0) shrinks from length 2 to 1 and keeps its side. These values are exact in
  // float, hence the plain equality.
  EXPECT_EQ(m.position, glm::vec3(0, -1, 0));
  // w = (1, -2.981, 0), its part along the offset (0, -2.981, 0) goes: (1, 0, 0) / 1.1.
  ExpectNear(m.velocity, {1.0f / 1.1f, 0.0f, 0.0f});
  EXPECT_NEAR(m.velocity.x, 0.909f, 0.0005f);
}

// A zero offset gives no direction to move along, so the asked distance of 1 has no effect on the
// position. The y velocity becomes (2 - 0.981) / 1.1, about 0.926.
TEST(DistanceJoint3D, ABodyExactlyAtItsTransformStaysAndOnlyDampsVelocityAndPull) {
  const glm::vec3 q{0.5f, 1.0f, -2.0f};
  const auto m = DistanceJoint3D::Step(q, {1, 2, 3}, q, 1.0f, kGravity, 0.1f, 5.0f, 0.02f);
  EXPECT_EQ(m.position, q);
  ExpectNear(m.velocity, (glm::vec3(1, 2, 3) + kGravity * 0.1f) / 1.1f);
}

TEST(DistanceJoint3D, AStepFromTheFarSideAndFromInsideBothLandOnTheDistance) {
  const glm::vec3 q{1.0f, 2.0f, 3.0f};
  for (const glm::vec3 offset : {glm::vec3(0, 0, 5), glm::vec3(0.1f, -0.2f, 0), glm::vec3(-3, 4, 0)}) {
    const auto m = DistanceJoint3D::Step(q + offset, {0, 0, 0}, q, 0.75f, kGravity, 0.1f, 5.0f, 0.02f);
    EXPECT_NEAR(glm::distance(m.position, q), 0.75f, 1e-5f);
    // A body moved to the opposite side would pass the distance check, so the direction is
    // compared too.
    ExpectNear(glm::normalize(m.position - q), glm::normalize(offset));
  }
}

// A node with a body and a joint to an anchor transform, in a running scene.
struct JointScene {
  // Declared first and so destroyed last, after the handles that point into its scene.
  engine::Engine engine;
  engine::Handle<engine::SceneObject> anchor;
  engine::Handle<DistanceJoint3D> joint;

  explicit JointScene(bool determineOnStart) {
    engine.RegisterScene(0, [this, determineOnStart](engine::Scene& scene) {
      anchor = &scene.CreateObject("Anchor");
      anchor->SetLocalPosition({0, 3, 0});
      engine::SceneObject& node = scene.CreateObject("Node");
      node.SetLocalPosition({0, 1, 0});
      node.Add<engine::RigidBody>().useGravity = false;
      joint = &node.Add<DistanceJoint3D>();
      joint->ConnectedRigidbody = anchor;
      joint->DetermineDistanceOnStart = determineOnStart;
      joint->Distance = 0.5f;
    });
    engine.LoadSceneNow(0);
  }
};

TEST(DistanceJoint3D, TakesItsRigidBodyAtCreationAndItsDistanceAtStartWhenAsked) {
  JointScene determined(true);
  EXPECT_NE(determined.joint->Rigidbody.Get(), nullptr);
  determined.engine.Step(20000);
  EXPECT_EQ(determined.joint->Distance, 2.0f);

  JointScene given(false);
  given.engine.Step(20000);
  EXPECT_EQ(given.joint->Distance, 0.5f);
  // The anchor is at y = 3 and the node hangs 0.5 below it.
  EXPECT_NEAR(given.joint->object().position().y, 2.5f, 1e-5f);
}

TEST(DistanceJoint3D, AJointWhoseTransformIsGoneDoesNothing) {
  JointScene s(false);
  s.engine.scene().Destroy(*s.anchor);
  s.engine.Step(20000);  // the transform goes at the end of this frame
  ASSERT_TRUE(s.anchor.Missing());
  const glm::vec3 position = s.joint->object().position();
  // Clears the speed left by the frame before, in which the anchor still existed, so that movement
  // in the next frame would have to come from the joint.
  s.joint->Rigidbody->velocity = glm::vec3(0.0f);
  s.engine.Step(20000);
  EXPECT_EQ(s.joint->object().position(), position);
  EXPECT_EQ(s.joint->Rigidbody->velocity, glm::vec3(0.0f));
}

}  // namespace
