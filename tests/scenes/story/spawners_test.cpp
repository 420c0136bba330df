/*
 * Loads the story scene once and walks a table of its spawners, showing each one and checking the
 * copy it puts out. A row first proves that the spawner is hidden and that no copy exists, then
 * activates it, lets time pass and looks the copy up by name. The spawners stay shown and their
 * copies stay in the scene, so the checks after the loop read copies that the loop produced and
 * depend on its having run through.
 */
#include <gtest/gtest.h>

#include "interaction/component_spawner.hpp"
#include "interaction/component_spawner_limited.hpp"
#include "scenes/scene_fixture.hpp"
#include "scenes/story/spawners.hpp"
#include "vr/grabbable.hpp"

namespace {

using interaction::ComponentSpawner;
using interaction::ComponentSpawnerLimited;
using scenes_test::SceneTest;

struct SpawnerRow {
  const char* object;
  const char* copy;
  const char* placementTag;
  int quota;  // 0: the unlimited spawner
};

// Copies carry their template's name with "(Clone)": the grabbed-object panel tells components apart by it.
TEST_F(SceneTest, TheStoryHasFiveHiddenSpawnersInItsOrderEachPuttingOutItsComponentWhenShown) {
  // Each row spells out its three names because none follows from another: the SolarPanel
  // spawner's copy carries the tag "Solar", and the LoadingCable copy has no "Grabbable" in its
  // name.
  const SpawnerRow rows[] = {
      {"Workbench/Spawner Wechselrichter", "WechselrichterGrabbable(Clone)", "Wechselrichter", 0},
      {"Workbench/Spawner SolarPanel", "SolarPanelGrabbable(Clone)", "Solar", 5},
      {"Workbench/Spawner Speicher", "SpeicherGrabbable(Clone)", "Speicher", 1},
      {"Workbench/Spawner Ladestation", "LadestationGrabbable(Clone)", "Ladestation", 1},
      {"Workbench/Spawner LoadingCable", "LoadingCable(Clone)", "LoadingCable", 1},
  };
  engine.LoadSceneNow(1);
  engine::Scene& scene = engine.scene();
  Play(0.5);
  for (const SpawnerRow& row : rows) {
    SCOPED_TRACE(row.object);
    engine::SceneObject* o = scene.FindPath(row.object);
    ASSERT_NE(o, nullptr);
    EXPECT_FALSE(o->activeSelf()) << "the story shows the spawners";
    EXPECT_EQ(scene.Find(row.copy), nullptr);
    // Activation is the trigger: the copy was absent just before this call and has to exist 0.4
    // seconds later.
    o->SetActive(true);
    Play(0.4);
    engine::SceneObject* copy = scene.Find(row.copy);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->Get<vr::Grabbable>(), nullptr);
    EXPECT_EQ(copy->Get<vr::Grabbable>()->placementTag, row.placementTag);
    ASSERT_NE(copy->child(ComponentSpawnerLimited::kMeasuredChild), nullptr);
    const engine::SceneObject* spawnPoint = o->FindPath("SpawnPoint");
    ASSERT_NE(spawnPoint, nullptr);
    EXPECT_EQ(copy->position(), spawnPoint->position());
    // The unlimited spawner has neither a quota nor a counter to compare, so its row ends here.
    if (row.quota == 0) {
      EXPECT_NE(o->Get<ComponentSpawner>(), nullptr);
      continue;
    }
    auto* s = o->Get<ComponentSpawnerLimited>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->maxObjects, row.quota);
    // The waiting copy does not count against the quota: the panel spawner still reads "0 / 5"
    // with its first copy already out.
    EXPECT_EQ(o->FindPath("Counter/CounterText")->Get<engine::TextLabel>()->text,
              "0 / " + std::to_string(row.quota));
  }
  EXPECT_FALSE(scene.Find("WechselrichterGrabbable(Clone)")->Get<vr::Grabbable>()->grabbable)
      << "the story makes the first inverter grabbable";
  EXPECT_FALSE(scene.Find("SolarPanelGrabbable(Clone)")->Get<vr::Grabbable>()->grabbable);
  EXPECT_NE(scene.Find("SolarPanelGrabbable(Clone)")->FindPath("Particles"), nullptr);
  EXPECT_EQ(Errors(), std::vector<std::string>{});
  EXPECT_EQ(scene.Validate(), "");
}

}  // namespace
