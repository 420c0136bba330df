/*
 * Runs ropes built from a skeleton of bones under a RopeRoot. The root makes one physics node per
 * bone in a container shared by all ropes, ties each node by a distance joint to the bone above
 * its own, and copies the node poses back onto the bones. Tests therefore build the bones first
 * and add the RopeRoot last, then step the engine and compare bone or node positions with a
 * straight hanging rope.
 */
#include "energy/rope_root.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "energy/distance_joint_3d.hpp"
#include "engine/engine.hpp"
#include "engine/physics.hpp"
#include "engine/process_wide.hpp"
#include "engine/rotation.hpp"

namespace {

using energy::DistanceJoint3D;
using energy::RopeRoot;
using engine::SceneObject;

// The node container is held in a static handle, so process-wide values are reset before and after
// each test to keep one test's container out of the next.
class Rope : public ::testing::Test {
 protected:
  void SetUp() override { engine::ProcessWide::ResetForTests(); }
  void TearDown() override { engine::ProcessWide::ResetForTests(); }

  // A rope root at `rootPosition` with bones made by `bones` under it; the RopeRoot is added last.
  void Load(const glm::vec3& rootPosition, std::function<void(engine::Scene&, SceneObject&)> bones,
            std::function<void(RopeRoot&)> tune = {}) {
    // The builder is stored and runs when the scene loads, so it keeps copies of the arguments;
    // `rope` is filled in during that load and is unusable before it.
    engine.RegisterScene(0, [=, this](engine::Scene& scene) {
      SceneObject& root = scene.CreateObject("Root");
      root.SetLocalPosition(rootPosition);
      bones(scene, root);
      rope = &root.Add<RopeRoot>();
      // Tuning happens inside the builder, before the load is finished, so that the nodes are made
      // with these values; the mass and the radius are copied into each node's own body and
      // collider.
      if (tune) tune(*rope);
    });
    engine.LoadSceneNow(0);
  }
  // A chain of `count` bones under `parent`, each `step` from the one before (local positions).
  static void Chain(engine::Scene& scene, SceneObject& parent, int count, const glm::vec3& step,
                    const std::string& prefix = "b") {
    // Each bone becomes the parent of the next, so the steps add up: three steps of 0.25 put b3 at
    // 0.75 from the parent.
    SceneObject* at = &parent;
    for (int i = 1; i <= count; ++i) {
      at = &scene.CreateObject(prefix + std::to_string(i), at);
      at->SetLocalPosition(step);
    }
  }
  std::vector<std::string> NodeNames() const {
    std::vector<std::string> names;
    for (const auto& h : rope->CopySource) names.push_back(h->name());
    return names;
  }
  // Bones come before their nodes: the rope's root was made before the container.
  SceneObject& Bone(const std::string& name) { return *engine.scene().Find(name); }
  // The step is in microseconds: 20000 is 0.02 s, so 8 seconds are 400 steps.
  void Seconds(double s) { engine.Run(s, 20000); }

  engine::Engine engine;
  engine::Handle<RopeRoot> rope;
};

TEST_F(Rope, AChainMakesOneNodePerBoneJoinedToItsParentBoneAtTheirDistance) {
  Load(
      {0, 2, 0},
      [](engine::Scene& s, SceneObject& root) {
        Chain(s, root, 3, {0.25f, 0, 0});
      },
      [](RopeRoot& r) {
        r.RigidbodyMass = 0.3f;
        r.ColliderRadius = 0.02f;
        r.JointSpring = 0.2f;
        r.JointDamper = 4.0f;
      });
  EXPECT_THAT(NodeNames(), ::testing::ElementsAre("b1", "b2", "b3"));
  SceneObject* container = RopeRoot::RigidBodyContainer.Get();
  ASSERT_NE(container, nullptr);
  EXPECT_EQ(container->name(), "RopeRigidbodyContainer");
  EXPECT_EQ(container->parent(), nullptr);

  const char* parents[] = {"Root", "b1", "b2"};
  for (size_t i = 0; i < 3; ++i) {
    SceneObject& node = *rope->CopySource[i];
    EXPECT_EQ(node.parent(), container);
    EXPECT_EQ(node.position(), glm::vec3(0.0f));  // pulled into place by the first physics step
    EXPECT_EQ(rope->CopyDestination[i]->name(), node.name());
    const auto* body = node.Get<engine::RigidBody>();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->useGravity && body->freezeRotation && !body->isKinematic);
    EXPECT_EQ(body->mass, 0.3f);
    const auto* sphere = node.Get<engine::SphereCollider>();
    ASSERT_NE(sphere, nullptr);
    EXPECT_EQ(sphere->radius, 0.02f);
    EXPECT_EQ(sphere->center, glm::vec3(0.0f));
    // The mask leaves out both groups, so nodes ignore one another and the cable's own bodies,
    // while their group bit still marks them as nodes.
    EXPECT_EQ(sphere->collisionMask & (RopeRoot::kNodeGroup | RopeRoot::kCableGroup), 0u);
    EXPECT_NE(sphere->collisionGroup & RopeRoot::kNodeGroup, 0u);
    const auto* joint = node.Get<DistanceJoint3D>();
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(joint->ConnectedRigidbody->name(), parents[i]);
    // The distance comes from the bones and is not measured at the start. The nodes still lie at
    // the origin then, 2 away from the root, where b1 needs 0.25.
    EXPECT_FALSE(joint->DetermineDistanceOnStart);
    EXPECT_EQ(joint->Distance, 0.25f);
    EXPECT_EQ(joint->Spring, 0.2f);
    EXPECT_EQ(joint->Damper, 4.0f);
    EXPECT_EQ(joint->Rigidbody.Get(), body);
  }
}

TEST_F(Rope, ABranchingSkeletonIsWalkedDepthFirst) {
  Load({0, 2, 0}, [](engine::Scene& s, SceneObject& root) {
    SceneObject& a = s.CreateObject("a", &root);
    Chain(s, a, 2, {0, -0.1f, 0}, "a");
    s.CreateObject("a-side", &a);
    SceneObject& b = s.CreateObject("b", &root);
    Chain(s, b, 1, {0, -0.1f, 0}, "b");
  });
  // A branch is finished before its sibling begins: a2 hangs below a1, and a-side follows only
  // after both. An index in CopySource is therefore not a depth in the skeleton.
  EXPECT_THAT(NodeNames(), ::testing::ElementsAre("a", "a1", "a2", "a-side", "b", "b1"));
}

TEST_F(Rope, TheFirstStepPutsEachNodeAtItsDistanceOnTheSideFacingTheOrigin) {
  Load({0, 2, 0}, [](engine::Scene& s, SceneObject& root) { Chain(s, root, 1, {0.5f, 0, 0}); });
  engine.Step(20000);
  // The node starts at the origin, straight below the root at height 2, and the joint moves it
  // along that line to 0.5 from the root. The bone's own direction along x plays no part, only its
  // length.
  const glm::vec3 node = rope->CopySource[0]->position();
  // One physics step: placed at (0, 1.5, 0) below the root, then moved by its own velocity for one step.
  EXPECT_NEAR(node.x, 0.0f, 1e-5f);
  // The tolerance leaves room for gravity: one step of 0.02 s adds about 9.81 * 0.02 * 0.02, or
  // 0.004.
  EXPECT_NEAR(node.y, 1.5f, 0.01f);
}

TEST_F(Rope, ARopeSettlesHangingDownAndFollowsItsRootWhenItMoves) {
  Load({0, 2, 0}, [](engine::Scene& s, SceneObject& root) { Chain(s, root, 4, {0.2f, 0, 0}); });
  Seconds(8.0);
  const char* bones[] = {"b1", "b2", "b3", "b4"};
  for (int i = 0; i < 4; ++i) {
    const glm::vec3 p = Bone(bones[i]).position();
    EXPECT_NEAR(p.x, 0.0f, 0.02f) << bones[i];
    // Bone i hangs i + 1 lengths below the root, so b4 is expected at 2 - 4 * 0.2 = 1.2, although
    // the skeleton was laid out sideways.
    EXPECT_NEAR(p.y, 2.0f - 0.2f * static_cast<float>(i + 1), 0.02f) << bones[i];
  }
  // Moving the root in all three axes shows that the whole chain follows; b4 should now settle at
  // 2.5 - 0.8 = 1.7.
  engine.scene().Find("Root")->SetLocalPosition({1.0f, 2.5f, -0.5f});
  Seconds(8.0);
  for (int i = 0; i < 4; ++i) {
    const glm::vec3 p = Bone(bones[i]).position();
    EXPECT_NEAR(p.x, 1.0f, 0.02f) << bones[i];
    EXPECT_NEAR(p.y, 2.5f - 0.2f * static_cast<float>(i + 1), 0.02f) << bones[i];
    EXPECT_NEAR(p.z, -0.5f, 0.02f) << bones[i];
  }
}

// The farthest `bone` gets from where it is now, over `seconds` of play at 72 frames per second.
float Wander(engine::Engine& e, const SceneObject& bone, double seconds) {
  const glm::vec3 from = bone.position();
  float farthest = 0.0f;
  for (const double end = e.time() + seconds; e.time() < end;) {
    e.Step(13889);
    // The largest distance is kept and not the last one, so a bone that swings out and is back at
    // the end still counts as moving.
    farthest = std::max(farthest, glm::distance(bone.position(), from));
  }
  return farthest;
}

TEST_F(Rope, ARopeHangingAnywhereComesToRestAndFollowsItsRootMovedByAMillimetre) {
  // Far from the origin a float's step is about a micrometre; each node of a chain swings more than the
  // one it hangs from, so that rounding kept the end of eight nodes moving by centimetres.
  for (const glm::vec3 at :
       {glm::vec3(11.1f, 0.8f, 5.0f), glm::vec3(-20.3f, 0.9f, 13.1f), glm::vec3(0.1f, 0.8f, 0.05f)}) {
    SCOPED_TRACE(testing::PrintToString(std::vector<float>{at.x, at.y, at.z}));
    // Every position gets its own engine and a fresh reset, so no round can pick up the container
    // of the round before.
    engine::ProcessWide::ResetForTests();
    engine::Engine e;
    e.RegisterScene(0, [&](engine::Scene& scene) {
      SceneObject& root = scene.CreateObject("Root");
      root.SetLocalPosition(at);
      Chain(scene, root, 8, {0, -0.08f, 0});
      root.Add<RopeRoot>().ColliderRadius = 0.02f;
    });
    e.LoadSceneNow(0);
    const SceneObject& end = *e.scene().Find("b8");
    e.Run(60.0, 13889);
    // Exactly zero is required: after a minute the end must stand still to the last bit, not
    // merely tremble within a tolerance.
    EXPECT_EQ(Wander(e, end, 10.0), 0.0f);
    EXPECT_NEAR(end.position().x, at.x, 1e-4f);
    EXPECT_NEAR(end.position().z, at.z, 1e-4f);

    // Coming to rest must not freeze the rope. The tolerance of 0.0001 is a tenth of this move, so
    // an end that stayed where it was would fail.
    e.scene().Find("Root")->SetLocalPosition(at + glm::vec3(0.001f, 0, 0));
    e.Run(10.0, 13889);
    EXPECT_NEAR(end.position().x, at.x + 0.001f, 1e-4f);
  }
}

// A box that stays where it is: a table or the floor, or with a kinematic body one of the cable's own.
void AddBox(engine::Scene& scene, const glm::vec3& center, const glm::vec3& size, bool cableBody) {
  SceneObject& o = scene.CreateObject(cableBody ? "Cable body" : "Table");
  o.SetLocalPosition(center);
  auto& box = o.Add<engine::BoxCollider>();
  box.size = size;
  // A table is a collider alone and keeps the default collision group. Only the cable body gets
  // the group that nodes ignore, and its body is kinematic so that gravity does not pull it away.
  if (!cableBody) return;
  box.collisionGroup = RopeRoot::kCableGroup;
  o.Add<engine::RigidBody>().isKinematic = true;
}

TEST_F(Rope, NodesLieOnTheFloorAndPassThroughEachOther) {
  // Nodes 0.1 apart with a radius of 0.08 overlap their neighbours; the rope is longer than its height.
  Load(
      {0, 0.3f, 0},
      [](engine::Scene& s, SceneObject& root) {
        // The box is 1 high with its centre at -0.5, which puts the floor's surface at height 0.
        AddBox(s, {0, -0.5f, 0}, {10, 1, 10}, false);
        // Six steps of 0.1 make 0.6 of rope below a root at 0.3, so about half of it has to lie
        // down.
        Chain(s, root, 6, {0.1f, 0, 0});
      },
      [](RopeRoot& r) { r.ColliderRadius = 0.08f; });
  Seconds(6.0);
  // Only b1 and b2 can hang free: at heights 0.2 and 0.1 they are above the 0.08 at which a node
  // rests on the floor, while b3 would already be at 0.
  for (const char* name : {"b1", "b2"}) {
    EXPECT_NEAR(Bone(name).position().x, 0.0f, 0.01f) << name << " hangs straight";
  }
  // Neighbouring nodes overlap, so if they collided they would push one another aside and the
  // first two could not hang straight; the floor must still hold every one of them.
  for (const auto& node : rope->CopySource) {
    EXPECT_GT(node->position().y, 0.08f - 0.01f) << node->name() << " stays above the floor";
  }
  EXPECT_NEAR(Bone("b6").position().y, 0.08f, 0.01f) << "the end lies on the floor";
}

TEST_F(Rope, NodesHangThroughTheCablesOwnBodiesButNotThroughATable) {
  for (const bool cableBody : {true, false}) {
    SCOPED_TRACE(cableBody ? "cable body" : "table");
    engine::ProcessWide::ResetForTests();
    engine::Engine e;
    engine::Handle<RopeRoot> r;
    e.RegisterScene(0, [&](engine::Scene& scene) {
      // The box spans heights 0.65 to 0.85 right under the root at height 1, so b3, hanging at
      // about 0.7, falls inside it unless the box pushes it out.
      AddBox(scene, {2, 0.75f, 0}, {0.2f, 0.2f, 0.2f}, cableBody);
      SceneObject& root = scene.CreateObject("Root");
      root.SetLocalPosition({2, 1, 0});
      Chain(scene, root, 5, {0, -0.1f, 0});
      r = &root.Add<RopeRoot>();
      r->ColliderRadius = 0.02f;
    });
    e.LoadSceneNow(0);
    e.Run(6.0, 20000);
    const glm::vec3 b3 = e.scene().Find("b3")->position();
    // Hanging straight, b3 would be inside the box (each node sags a little below its bone: the joint
    // puts it at its distance before the step's own gravity moves it).
    const bool inside = std::abs(b3.x - 2.0f) < 0.1f && std::abs(b3.y - 0.75f) < 0.1f;
    // The same check serves both rounds: b3 must be inside the cable body and must not be inside
    // the table.
    EXPECT_EQ(inside, cableBody) << b3.x << ", " << b3.y;
  }
}

TEST_F(Rope, BonesTakeTheNodePoseWithTheOffsets) {
  const glm::quat turn = engine::EulerRotation({0, 90, 0});
  Load(
      {0, 2, 0},
      [](engine::Scene& s, SceneObject& root) {
        Chain(s, root, 1, {0, -1, 0});
      },
      [](RopeRoot& r) {
        r.PositionOffset = {0, 0, 0.5f};
        r.RotationOffset = {0, 90, 0};
      });
  SceneObject& node = *rope->CopySource[0];
  // The node's rotation is frozen for physics, so the turn set here survives the step and can be
  // compared with the bone's.
  node.SetRotation(engine::EulerRotation({30, 0, 0}));
  engine.Step(20000);
  SceneObject& bone = Bone("b1");
  // The position offset is added along the world axes: the node is tilted by 30 degrees, yet the
  // bone sits exactly 0.5 further along world z.
  EXPECT_NEAR(glm::distance(bone.position(), node.position() + glm::vec3(0, 0, 0.5f)), 0.0f, 1e-5f);
  // The rotation offset is applied on the right, in the node's own frame. The absolute value is
  // taken because a quaternion and its negative are the same rotation, and their dot product is
  // then -1.
  EXPECT_NEAR(std::abs(glm::dot(bone.rotation(), node.rotation() * turn)), 1.0f, 1e-5f);
}

TEST_F(Rope, RopesShareOneContainerUntilItsSceneIsGone) {
  engine.RegisterScene(0, [](engine::Scene& scene) {
    for (const char* name : {"Rope A", "Rope B"}) {
      SceneObject& root = scene.CreateObject(name);
      scene.CreateObject("bone", &root).SetLocalPosition({0, -0.1f, 0});
      root.Add<RopeRoot>();
    }
  });
  engine.LoadSceneNow(0);
  SceneObject* container = RopeRoot::RigidBodyContainer.Get();
  ASSERT_NE(container, nullptr);
  // Each rope has a single bone, so two children mean that both ropes put their node into the same
  // container.
  EXPECT_EQ(container->childCount(), 2u);
  // Loading again ends the first scene and its container. The static handle must then lead to a
  // new one holding just the new scene's two nodes, not four.
  engine.LoadSceneNow(0);
  ASSERT_NE(RopeRoot::RigidBodyContainer.Get(), nullptr);
  EXPECT_EQ(RopeRoot::RigidBodyContainer->childCount(), 2u);
  // Counting the roots by name catches a second container that the static handle alone would not
  // show, such as one made per rope.
  size_t containers = 0;
  for (const auto& r : engine.scene().roots()) containers += r->name() == "RopeRigidbodyContainer" ? 1 : 0;
  EXPECT_EQ(containers, 1u);
}

}  // namespace
