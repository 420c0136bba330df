/*
 * Follows the story's charging cable as it is taken, plugged into the car, dropped elsewhere and
 * offered again. Two tests use a short cable of their own from LoadWithCable, one instantiates the
 * component held by the real spawner, and the last works with the spawner itself after the
 * charging station has been placed. Carry does the shared grab, move and release; the tests then
 * let time run, because the rope's swing and the return of a dropped cable need frames to play
 * out.
 */
#include "scenes/story/cable.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "energy/line_controller.hpp"
#include "energy/rope_root.hpp"
#include "interaction/component_spawner_limited.hpp"
#include "scenes/scene_fixture.hpp"
#include "story/story_controller.hpp"

namespace {

using energy::LineController;
using energy::RopeRoot;
using scenes_test::SceneTest;

class StoryCable : public SceneTest {
 protected:
  // Scene 1 with a cable copy within reach of the right hand and a stand-in at its spawner.
  void LoadWithCable() {
    engine.LoadSceneNow(1);
    engine::Scene& scene = engine.scene();
    // Four bones of 0.1 make a rope 0.4 long, the length that the hanging test expects below the
    // plug.
    cable = &scene.Instantiate(scenes::story::CableTemplate({.bones = 4, .boneLength = 0.1f}),
                               {0.4f, 1.0f, 0.3f}, glm::quat(1, 0, 0, 0));
    grabbable = cable->Get<vr::Grabbable>();
    standIn = cable->FindChild("StandIn");
    Play(0.1);
  }
  // Uses the `grabbable` member, so LoadWithCable or the test itself must have set it first.
  void Carry(const glm::vec3& where) { Carry(*grabbable, where); }
  // The right hand takes `g`, carries it over `where` and lets go.
  void Carry(const vr::Grabbable& g, const glm::vec3& where) {
    // Time runs after each action, so the grab takes hold before the hand moves and the hand has
    // arrived before it lets go.
    player.Grab(vr::HandSide::Right, g);
    Play(0.1);
    player.SetHandPosition(vr::HandSide::Right, where);
    Play(0.1);
    player.LetGo(vr::HandSide::Right);
    Play(0.1);
  }

  engine::Handle<engine::SceneObject> cable, standIn;
  engine::Handle<vr::Grabbable> grabbable;
};

TEST_F(StoryCable, APlacedCableHidesItsMeshLocksOnTheCarAndItsRopeHangsFromThePlug) {
  LoadWithCable();
  ASSERT_NE(RopeRoot::RigidBodyContainer.Get(), nullptr);
  // One child for each of the four bones.
  EXPECT_EQ(RopeRoot::RigidBodyContainer->childCount(), 4u);
  engine::SceneObject& anchor = *engine.scene().FindPath("Car/Anchor LoadingCable 0");
  ASSERT_FALSE(standIn.Missing());
  EXPECT_TRUE(standIn->activeSelf());
  EXPECT_EQ(cable->Get<energy::CableVisibility>()->spawnerObject.Get(), standIn.Get());
  player.Grab(vr::HandSide::Right, *grabbable);
  Play(0.1);
  EXPECT_FALSE(standIn->activeSelf());
  EXPECT_TRUE(cable->FindChild("CableMesh")->Get<engine::SkinnedMeshRenderer>()->enabled());
  player.SetHandPosition(vr::HandSide::Right, anchor.position());
  Play(0.1);
  player.LetGo(vr::HandSide::Right);
  // Five seconds let the rope swing out before its end is measured.
  Play(5.0);

  EXPECT_EQ(grabbable->currentAnchor(), anchor.Get<vr::PlacementAnchor>());
  EXPECT_TRUE(LineController::loadingCablePlaced);
  EXPECT_FALSE(grabbable->grabbable);
  EXPECT_TRUE(cable->Get<engine::RigidBody>()->isKinematic);
  EXPECT_FALSE(cable->FindChild("CableMesh")->Get<engine::SkinnedMeshRenderer>()->enabled());
  const glm::vec3 plug = anchor.position();
  const glm::vec3 last = cable->FindPath("Rope/Bone 1/Bone 2/Bone 3/Bone 4")->position();
  EXPECT_NEAR(last.x, plug.x, 0.02f);
  // Hanging straight down, the last of four bones ends 4 x 0.1 = 0.4 below the plug, with x and z
  // unchanged.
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
  // Walks down the first children to the last bone, so the rope's length need not be known here;
  // the name check below makes sure that the walk ended on a bone and not on some other child.
  const engine::SceneObject* end = cable->FindChild("Rope");
  while (end->childCount() > 0) end = end->child(0);
  ASSERT_EQ(end->name(), "Bone 8");

  Play(60.0);
  const glm::vec3 from = end->position();
  float farthest = 0.0f;
  // The distance is taken in every frame of a ten-second window, not just at its end, so a rope
  // that swings out and comes back to the same spot is still noticed.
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
  // The flag alone would not show that a hand is refused, so a second grab is really tried.
  player.Grab(vr::HandSide::Right, *grabbable);
  Play(0.1);
  EXPECT_FALSE(grabbable->IsHeld());
  EXPECT_EQ(Errors(), std::vector<std::string>{});
}

// The charging station on its anchor shows the cable's spawner; a cable let go anywhere but on the car is
// flown back and a fresh one is offered, so the car can still be plugged in and the story goes on.
TEST_F(StoryCable, ACableDroppedOnTheTableOnTheFloorOrAtItsSpawnerComesBackAndALaterOneStillPlugsIn) {
  engine.LoadSceneNow(1);
  engine::Scene& scene = engine.scene();
  Play(1.0);
  scene.FindPath("Workbench/Spawner Ladestation")->SetActive(true);
  Play(0.5);
  Carry(*scene.Find("LadestationGrabbable(Clone)")->Get<vr::Grabbable>(),
        scene.FindPath("House/Utility/Anchor Ladestation 0")->position());
  ASSERT_TRUE(LineController::loadingPolePlaced);
  Play(0.5);
  engine::SceneObject& spawner = *scene.FindPath("Workbench/Spawner LoadingCable");
  ASSERT_TRUE(spawner.activeSelf());
  auto& cables = *spawner.Get<interaction::ComponentSpawnerLimited>();
  // Kept as a copy of the position, since the drops and the fresh cables are all measured against
  // this one point.
  const glm::vec3 spawnPoint = spawner.FindPath("SpawnPoint")->position();

  struct Drop {
    const char* where;
    glm::vec3 offset;  // from the spawn point, where the hand lets go
  };
  const Drop drops[] = {
      {"on the table", {0.0f, 0.3f, 0.4f}},
      {"on the floor, beside the table", {0.0f, 0.2f, -0.6f}},
      {"right at its spawner", {0.0f, 0.0f, 0.0f}},
  };
  for (const Drop& drop : drops) {
    SCOPED_TRACE(drop.where);
    // A handle can still be asked whether its object is gone after the cable has been destroyed,
    // which a plain pointer could not tell.
    engine::Handle<vr::Grabbable> taken = cables.waitingCopy();
    ASSERT_FALSE(taken.Missing());
    // The flag is checked right after the release and the cable's fate a second later, which
    // leaves time for the flight back.
    Carry(*taken, spawnPoint + drop.offset);
    EXPECT_FALSE(LineController::loadingCablePlaced);
    Play(1.0);
    EXPECT_TRUE(taken.Missing()) << "flown back and destroyed";
    vr::Grabbable* fresh = cables.waitingCopy();
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->grabbable);
    EXPECT_EQ(fresh->object().position(), spawnPoint);
    EXPECT_TRUE(fresh->object().FindChild("StandIn")->activeSelf());
    // Back at zero after each drop, so returned cables do not add up towards the spawner's limit.
    EXPECT_EQ(cables.takenCount(), 0.0f);
  }

  // The cable plugged in here is the one offered after three drops, which shows that the story can
  // still go on.
  Carry(*cables.waitingCopy(), scene.FindPath("Car/Anchor LoadingCable 0")->position());
  EXPECT_TRUE(LineController::loadingCablePlaced);
  Play(3.0);
  EXPECT_TRUE(scene.Find("Story")->Get<story::StoryController>()->ladekabelPlaced);
  EXPECT_EQ(scene.Find("Story")->Get<story::StoryController>()->objectiveText->text, " ----- ");
  EXPECT_EQ(Errors(), std::vector<std::string>{});
}

}  // namespace
