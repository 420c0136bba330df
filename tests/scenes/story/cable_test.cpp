#include "scenes/story/cable.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "energy/line_controller.hpp"
#include "energy/rope_root.hpp"
#include "interaction/component_spawner_limited.hpp"
#include "scenes/scene_fixture.hpp"

namespace {

using energy::LineController;
using energy::RopeRoot;
using scenes_test::SceneTest;

class StoryCable : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    RopeRoot::ResetForTests();
  }
  // Scene 1 with a cable copy within reach of the right hand and a stand-in at its spawner.
  void LoadWithCable() {
    engine.LoadSceneNow(1);
    engine::Scene& scene = engine.scene();
    spawner = &scene.CreateObject("Cable spawner stand-in");
    cable = &scene.Instantiate(scenes::story::CableTemplate({.bones = 4, .boneLength = 0.1f}, spawner),
                               {0.4f, 1.0f, 0.3f}, glm::quat(1, 0, 0, 0));
    grabbable = cable->Get<vr::Grabbable>();
    Play(0.1);
  }
  void Carry(const glm::vec3& where) {
    player.Grab(vr::HandSide::Right, *grabbable);
    Play(0.1);
    player.SetHandPosition(vr::HandSide::Right, where);
    Play(0.1);
    player.LetGo(vr::HandSide::Right);
    Play(0.1);
  }

  engine::Handle<engine::SceneObject> spawner, cable;
  engine::Handle<vr::Grabbable> grabbable;
};

TEST_F(StoryCable, APlacedCableHidesItsMeshLocksOnTheCarAndItsRopeHangsFromThePlug) {
  LoadWithCable();
  ASSERT_NE(RopeRoot::RigidBodyContainer.Get(), nullptr);
  EXPECT_EQ(RopeRoot::RigidBodyContainer->childCount(), 4u);
  engine::SceneObject& anchor = *engine.scene().FindPath("Car/Anchor LoadingCable 0");
  player.Grab(vr::HandSide::Right, *grabbable);
  Play(0.1);
  EXPECT_FALSE(spawner->activeSelf());
  EXPECT_TRUE(cable->FindChild("CableMesh")->Get<engine::SkinnedMeshRenderer>()->enabled());
  player.SetHandPosition(vr::HandSide::Right, anchor.position());
  Play(0.1);
  player.LetGo(vr::HandSide::Right);
  Play(5.0);

  EXPECT_EQ(grabbable->currentAnchor(), anchor.Get<vr::PlacementAnchor>());
  EXPECT_TRUE(LineController::loadingCablePlaced);
  EXPECT_FALSE(grabbable->grabbable);
  EXPECT_TRUE(cable->Get<engine::RigidBody>()->isKinematic);
  EXPECT_FALSE(cable->FindChild("CableMesh")->Get<engine::SkinnedMeshRenderer>()->enabled());
  const glm::vec3 plug = anchor.position();
  const glm::vec3 last = cable->FindPath("Rope/Bone 1/Bone 2/Bone 3/Bone 4")->position();
  EXPECT_NEAR(last.x, plug.x, 0.02f);
  EXPECT_NEAR(last.y, plug.y - 0.4f, 0.02f);
  EXPECT_NEAR(last.z, plug.z, 0.02f);
  EXPECT_EQ(Errors(), std::vector<std::string>{});
}

TEST_F(StoryCable, TheStorysCablePlacedOnTheCarHangsStillAfterAMinute) {
  engine.LoadSceneNow(1);
  engine::Scene& scene = engine.scene();
  // The copy the cable's spawner makes, within reach of the right hand.
  const auto& spawner =
      *scene.FindPath("Workbench/Spawner LoadingCable")->Get<interaction::ComponentSpawnerLimited>();
  cable = &scene.Instantiate(spawner.component, {0.4f, 1.0f, 0.3f}, glm::quat(1, 0, 0, 0));
  grabbable = cable->Get<vr::Grabbable>();
  Play(0.1);
  Carry(scene.FindPath("Car/Anchor LoadingCable 0")->position());
  ASSERT_NE(grabbable->currentAnchor(), nullptr);
  const engine::SceneObject* end = cable->FindChild("Rope");
  while (end->childCount() > 0) end = end->child(0);
  ASSERT_EQ(end->name(), "Bone 8");

  Play(60.0);
  const glm::vec3 from = end->position();
  float farthest = 0.0f;
  for (const double until = engine.time() + 10.0; engine.time() < until;) {
    engine.Step(kFrame);
    farthest = std::max(farthest, glm::distance(end->position(), from));
  }
  EXPECT_LE(farthest, 0.001f);
}

TEST_F(StoryCable, ACableDroppedAwayFromTheCarCannotBeTakenAgain) {
  LoadWithCable();
  Carry({0.0f, 1.0f, 0.6f});
  EXPECT_FALSE(grabbable->grabbable);
  EXPECT_EQ(cable->FindChild("HandNear"), nullptr);
  player.Grab(vr::HandSide::Right, *grabbable);
  Play(0.1);
  EXPECT_FALSE(grabbable->IsHeld());
  EXPECT_EQ(Errors(), std::vector<std::string>{});
}

}  // namespace
