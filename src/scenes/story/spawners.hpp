#pragma once

#include <array>

#include "interaction/component_spawner.hpp"
#include "interaction/component_spawner_limited.hpp"
#include "scenes/builders.hpp"

namespace scenes::story {

// The component spawners on the workbench, all hidden until the story shows them one after another:
// "Workbench/Spawner <component>" with an animator, child 0 "Base", child 1 "SpawnAnimation" (hidden),
// child 2 "SpawnPoint" and, for the limited ones, "Counter" (a rich label) and "OutOfObjects".
struct SpawnersDef {
  glm::vec3 position{0.0f, 0.0f, 1.2f};  // the workbench, ahead of the avatar's start
  int solarQuota = 5;
};

struct Spawners {
  Handle<SceneObject> workbench;
  // In the story's order: inverter, solar panels, battery store, charging station, charging cable.
  std::array<Handle<SceneObject>, 5> objects;
  Handle<interaction::ComponentSpawner> inverter;
  Handle<interaction::ComponentSpawnerLimited> solar;
  Handle<interaction::ComponentSpawnerLimited> battery;
  Handle<interaction::ComponentSpawnerLimited> chargingStation;
  Handle<interaction::ComponentSpawnerLimited> cable;
};

// A component copied by the spawners: a grabbable root with this placement tag, child 0 "Model" (drawn),
// child 1 "Center" (the point a limited spawner measures) and, for solar panels, child 2 "Particles".
engine::ObjectTemplate ComponentTemplate(std::string name, std::string placementTag, bool particles = false);

Spawners BuildSpawners(engine::Scene& scene, const SpawnersDef& def = {});

}  // namespace scenes::story
