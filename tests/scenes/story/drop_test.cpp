/*
 * Takes a copy from its spawner, lets it go at a chosen spot and checks which of three ends
 * follows: it rests where it fell, it stays on an anchor, or it is destroyed and replaced by a
 * fresh copy at the spawn point. One table lists the spots and ends, and each row runs in a newly
 * loaded scene with the process-wide values reset. On the way, the test also checks that a waiting
 * copy stays put and that a held one follows the hand without falling.
 */
#include <gtest/gtest.h>

#include <functional>

#include "energy/rope_root.hpp"
#include "engine/physics.hpp"
#include "scenes/scene_fixture.hpp"
#include "vr/grabbable.hpp"
#include "vr/placement_anchor.hpp"

namespace {

using scenes_test::SceneTest;

using StoryDrop = SceneTest;

// A copy taken from its spawner and let go somewhere: where it ends up.
TEST_F(StoryDrop, ACopyLetGoLandsOnTheTableOrTheFloorOrStaysOnTheAnchorItWasPlacedOn) {
  // Rests is checked against restY and Placed against anchor; Returned uses neither, so its rows
  // leave both at their defaults.
  enum class End { Rests, Placed, Returned };
  struct Case {
    const char* what;
    const char* spawner;
    const char* copy;
    std::function<glm::vec3(engine::Scene&, const glm::vec3& spawnPoint)> where;  // the hand lets go there
    End end;
    float restY = 0.0f;       // centre height at rest
    const char* anchor = "";  // the anchor placed on
  };
  // Spots are given as functions because the table is filled before a scene is loaded, when
  // neither the spawn point nor the anchors can be looked up. The inner lambda holds its own copy
  // of the offset, since it outlives this call.
  const auto near = [](glm::vec3 offset) {
    return [offset](engine::Scene&, const glm::vec3& spawnPoint) { return spawnPoint + offset; };
  };
  const auto at = [](const char* path) {
    return [path](engine::Scene& s, const glm::vec3&) { return s.FindPath(path)->position(); };
  };
  const glm::vec3 overTable{0.0f, 0.3f, 0.4f};
  const glm::vec3 besideTable{0.0f, 0.2f, -0.6f};  // in front of its edge
  const char* solar = "Workbench/Spawner SolarPanel";
  const char* cable = "Workbench/Spawner LoadingCable";
  const Case cases[] = {
      {"panel over the table", solar, "SolarPanelGrabbable(Clone)", near(overTable), End::Rests, 1.05f},
      // Far from its spawn point and on no anchor: the limited spawner flies it back.
      {"panel beside the table", solar, "SolarPanelGrabbable(Clone)", near(besideTable), End::Returned},
      {"panel over a roof anchor", solar, "SolarPanelGrabbable(Clone)", at("House/Roof/Anchor SolarSouth 0"),
       End::Placed, 0.0f, "House/Roof/Anchor SolarSouth 0"},
      {"inverter beside the table", "Workbench/Spawner Wechselrichter", "WechselrichterGrabbable(Clone)",
       near(besideTable), End::Rests, 0.05f},
      // A dropped cable can never be taken again: its spawner flies it back however near it lies.
      {"cable over the table", cable, "LoadingCable(Clone)", near(overTable), End::Returned},
      {"cable beside the table", cable, "LoadingCable(Clone)", near(besideTable), End::Returned},
      {"cable over the car's anchor", cable, "LoadingCable(Clone)", at("Car/Anchor LoadingCable 0"),
       End::Placed, 0.0f, "Car/Anchor LoadingCable 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Reset();
    engine.LoadSceneNow(1);
    engine::Scene& scene = engine.scene();
    engine::SceneObject& spawner = *scene.FindPath(c.spawner);
    const glm::vec3 spawnPoint = spawner.FindPath("SpawnPoint")->position();
    spawner.SetActive(true);
    Play(2.0);
    // A handle, because in the Returned rows the copy is destroyed while the test still needs to
    // ask about it.
    engine::Handle<engine::SceneObject> copy = scene.Find(c.copy);
    ASSERT_FALSE(copy.Missing());
    EXPECT_EQ(copy->position(), spawnPoint) << "a waiting copy stays on its spawn point";
    // A plain pointer into the copy, valid only while the copy exists; after the release it is
    // read again only past the check that the copy is not missing.
    auto* grabbable = copy->Get<vr::Grabbable>();
    grabbable->grabbable = true;  // the story's part for the first copies

    player.Grab(vr::HandSide::Right, *grabbable);
    Play(0.1);
    ASSERT_TRUE(grabbable->IsHeld());
    const glm::vec3 target = c.where(scene, spawnPoint);
    player.SetHandPosition(vr::HandSide::Right, target);
    // Half a second held in the air would be enough for a falling body to leave the target, so an
    // equal position shows that gravity does not act on it.
    Play(0.5);
    EXPECT_EQ(copy->position(), target) << "held, it follows the hand and does not fall";
    player.LetGo(vr::HandSide::Right);
    Play(2.0);

    if (c.end == End::Returned) {
      EXPECT_TRUE(copy.Missing());
      // The fresh copy has the same name as the destroyed one, so finding it by name is meaningful
      // only after the first is known to be gone.
      engine::SceneObject* fresh = scene.Find(c.copy);
      ASSERT_NE(fresh, nullptr);
      EXPECT_EQ(fresh->position(), spawnPoint);
      // The checks below read the first copy, which no longer exists in this case.
      continue;
    }
    ASSERT_FALSE(copy.Missing());
    const glm::vec3 settled = copy->position();
    // Two positions taken two seconds apart tell lying still from slow sliding, which a single
    // look could not.
    Play(2.0);
    EXPECT_LT(glm::distance(copy->position(), settled), 1e-3f) << "it lies still";
    if (c.end == End::Placed) {
      engine::SceneObject* anchor = scene.FindPath(c.anchor);
      EXPECT_EQ(grabbable->currentAnchor(), anchor->Get<vr::PlacementAnchor>());
      EXPECT_EQ(copy->position(), anchor->position());
      EXPECT_TRUE(copy->Get<engine::RigidBody>()->isKinematic);
    } else {
      EXPECT_EQ(grabbable->currentAnchor(), nullptr);
      EXPECT_NEAR(copy->position().y, c.restY, 0.01f);
      // Sideways drift is measured from where the hand let go: the inverter dropped beside the
      // table must reach its rest height of 0.05 within 0.02 of that x and z.
      EXPECT_NEAR(copy->position().x, target.x, 0.02f) << "it falls straight down";
      EXPECT_NEAR(copy->position().z, target.z, 0.02f);
    }
    EXPECT_EQ(Errors(), std::vector<std::string>{});
  }
}

}  // namespace
