#pragma once

#include <array>

#include "engine/physics.hpp"
#include "interaction/component_spawner.hpp"
#include "interaction/component_spawner_limited.hpp"
#include "scenes/builders.hpp"
#include "scenes/story/cable.hpp"
#include "story/story_names.hpp"

namespace scenes::story {

// The component spawners on the workbench, all hidden until the story shows them one after another:
// "Workbench/Spawner <component>" with an animator, child 0 "Base", child 1 "SpawnAnimation" (hidden),
// child 2 "SpawnPoint" and, for the limited ones, "Counter" (a rich label) and "OutOfObjects".
// Scene data: in the story's order (StorySpawner) the inverter (the unlimited spawner, tag
// "Wechselrichter"), solar panels (limited, quota 5), battery store, charging station and charging cable
// (limited, quota 1 each; the cable's spawner marks `cable`: every taken copy lying free is flown back,
// whatever the distance); the inverter's and the solar panels' first copies start ungrabbable. Templates
// are named "WechselrichterGrabbable", "SolarPanelGrabbable", "SpeicherGrabbable", "LadestationGrabbable"
// and "LoadingCable", so copies carry the names the grabbed-object panel knows. Copies carry a body and a
// solid box (AddDroppingBody): the body is kinematic and the grabbable drops freely, so the waiting copy
// stays on its spawn point (in the air above the table, where the spawn animation puts it, and unmoved by
// anything dropped onto it) until a hand takes it, and falls once a hand lets it go, onto the table or the
// floor. A limited spawner's copy that falls farther than its return distance from the spawn point is still
// flown back.
struct SpawnersDef {
  glm::vec3 position{0.0f, 0.0f, 1.2f};  // the workbench, ahead of the avatar's start
  int solarQuota = 5;
  // "Workbench/Table": a solid block from the floor up to the spawners' height that dropped copies rest on
  // (a block, not a thin top: the cable's rope nodes, moved by their joints, would sink through a top).
  glm::vec3 tablePosition{0.0f, 0.5f, 0.2f};
  glm::vec3 tableSize{2.6f, 1.0f, 0.9f};
  CableDef cable{};  // the charging cable the cable spawner hands out
};

struct Spawners {
  Handle<SceneObject> workbench;
  Handle<engine::BoxCollider> table;
  std::array<Handle<SceneObject>, ::story::kStorySpawnerCount> objects;  // by StorySpawner
  Handle<interaction::ComponentSpawner> inverter;
  Handle<interaction::ComponentSpawnerLimited> solar;
  Handle<interaction::ComponentSpawnerLimited> battery;
  Handle<interaction::ComponentSpawnerLimited> chargingStation;
  Handle<interaction::ComponentSpawnerLimited> cable;
};

// A component copied by the spawners: a grabbable root with this placement tag, child 0 "Model" (drawn),
// child 1 "Center" (the point a limited spawner measures) and, for solar panels, child 2 "Particles".
// Its body waits kinematic at the spawner and falls once a hand has let it go (AddDroppingBody).
engine::ObjectTemplate ComponentTemplate(std::string name, std::string placementTag, bool particles = false);

// A body and a solid box on a copy's root: kinematic until a hand lets the grabbable go free, then dynamic.
// A waiting copy so stays on its spawn point, in the air above the table, until it is taken.
engine::BoxCollider& AddDroppingBody(vr::Grabbable& grabbable, const glm::vec3& size, float mass = 1.0f);

Spawners BuildSpawners(engine::Scene& scene, const SpawnersDef& def = {});

}  // namespace scenes::story
