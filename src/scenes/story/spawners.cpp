/*
 * Builds the workbench with one hidden spawner per row of kSpawners, and the templates of the
 * components they hand out. For each row, BuildSpawners makes the spawner's object, picks a
 * template and adds either the unlimited or the limited spawner script, then stores the handles in
 * Spawners. The order in which children are created matters, because they are known by their
 * index. A solid table block under the spawn points completes the bench.
 */
#include "scenes/story/spawners.hpp"

#include <cassert>
#include <string>

#include "scenes/story/house.hpp"

namespace scenes::story {

namespace {

using interaction::ComponentSpawner;
using interaction::ComponentSpawnerLimited;

using LimitedSlot = Handle<ComponentSpawnerLimited> Spawners::*;

// One spawner as data. The member pointer in limited does two jobs: null selects the unlimited
// script, and any other value names the Spawners field that receives the handle.
struct SpawnerRow {
  ::story::StorySpawner spawner;  // its entry in Spawners::objects
  const char* component;          // names the spawner
  // Copies are named after the template with "(Clone)"; the grabbed-object panel knows them by these names.
  const char* templateName;
  const char* placementTag;
  LimitedSlot limited;  // null: the unlimited spawner
  glm::vec3 position;   // on the workbench
  int quota = 1;        // limited spawners; the solar one takes the definition's
  bool firstSpawnedNotGrabbable = false;
  bool particles = false;
  bool cable = false;
};

using ::story::StorySpawner;

const SpawnerRow kSpawners[] = {
    {.spawner = StorySpawner::Inverter,
     .component = "Wechselrichter",
     .templateName = "WechselrichterGrabbable",
     .placementTag = "Wechselrichter",
     .limited = nullptr,
     .position = {-1.0f, 1.0f, 0.0f},
     .firstSpawnedNotGrabbable = true},
    {.spawner = StorySpawner::SolarPanels,
     .component = "SolarPanel",
     .templateName = "SolarPanelGrabbable",
     .placementTag = kSolarPanelTag,
     .limited = &Spawners::solar,
     .position = {-0.5f, 1.0f, 0.0f},
     .firstSpawnedNotGrabbable = true,
     .particles = true},
    {.spawner = StorySpawner::BatteryStore,
     .component = "Speicher",
     .templateName = "SpeicherGrabbable",
     .placementTag = "Speicher",
     .limited = &Spawners::battery,
     .position = {0.0f, 1.0f, 0.0f}},
    {.spawner = StorySpawner::ChargingStation,
     .component = "Ladestation",
     .templateName = "LadestationGrabbable",
     .placementTag = "Ladestation",
     .limited = &Spawners::chargingStation,
     .position = {0.5f, 1.0f, 0.0f}},
    {.spawner = StorySpawner::ChargingCable,
     .component = "LoadingCable",
     .templateName = "LoadingCable",
     .placementTag = "LoadingCable",
     .limited = &Spawners::cable,
     .position = {1.0f, 1.0f, 0.0f},
     .cable = true},
};

// Relative to the spawner, which sits at height 1.0, so copies wait at 1.1. The component box is
// 0.1 high and spans 1.05 to 1.15, which leaves it 0.05 clear of the default table's top at 1.0.
constexpr glm::vec3 kSpawnPointOffset{0.0f, 0.1f, 0.0f};
constexpr glm::vec3 kCounterOffset{0.0f, 0.35f, 0.0f};
constexpr glm::vec3 kComponentSize{0.3f, 0.1f, 0.3f};

// The spawner's object with its animator and children 0 to 2; returns its spawn point.
SceneObject& SpawnerObject(engine::Scene& scene, SceneObject& bench, const SpawnerRow& row) {
  SceneObject& o = BuildObject(scene, {.name = std::string("Spawner ") + row.component,
                                       .parent = &bench,
                                       .position = row.position,
                                       .active = false});
  o.Add<engine::Animator>();
  // Base, SpawnAnimation and SpawnPoint must be created in this order to become children 0, 1 and
  // 2; AddLimited appends its own children after them.
  BuildObject(scene, {.name = "Base", .parent = &o})
      .Add<engine::MeshRenderer>()
      .SetSharedMaterials(Materials(scene, {"SpawnerBase"}));
  BuildObject(scene, {.name = "SpawnAnimation", .parent = &o, .active = false});
  return BuildObject(scene, {.name = "SpawnPoint", .parent = &o, .position = kSpawnPointOffset});
}

// Expects the object SpawnerObject has made, so that Counter and OutOfObjects land at children 3
// and 4. The component and the spawn point are wired by BuildSpawners afterwards.
ComponentSpawnerLimited& AddLimited(engine::Scene& scene, SceneObject& o, const SpawnerRow& row) {
  auto& s = o.Add<ComponentSpawnerLimited>();
  SceneObject& counter = BuildObject(scene, {.name = "Counter", .parent = &o, .position = kCounterOffset});
  BuildLabel(scene, {.name = "CounterText", .parent = &counter, .kind = engine::TextLabel::Kind::Rich});
  Wire(s, "spawnedIndex", s.spawnedIndex, &counter);
  Wire(s, "outOfObjects", s.outOfObjects,
       &BuildObject(scene, {.name = "OutOfObjects", .parent = &o, .active = false}));
  s.maxObjects = row.quota;
  s.cable = row.cable;
  return s;
}

}  // namespace

engine::BoxCollider& AddDroppingBody(vr::Grabbable& grabbable, const glm::vec3& size, float mass) {
  SceneObject& o = grabbable.object();
  grabbable.dropsFreely = true;
  auto& body = o.Add<engine::RigidBody>();
  body.mass = mass;
  body.isKinematic = true;
  auto& box = o.Add<engine::BoxCollider>();
  box.size = size;
  return box;
}

engine::ObjectTemplate ComponentTemplate(std::string name, std::string placementTag, bool particles) {
  // The builder captures the tag and the flag by value, because it can run long after the row and
  // the arguments are gone. It adds Model before Center, and Particles last, so the first two keep
  // their child indexes whether or not there are particles.
  return {name, [placementTag, particles](SceneObject& o) {
            engine::Scene& scene = o.scene();
            auto& grabbable = o.Add<vr::Grabbable>();
            grabbable.placementTag = placementTag;
            AddDroppingBody(grabbable, kComponentSize);
            BuildObject(scene, {.name = "Model", .parent = &o})
                .Add<engine::MeshRenderer>()
                .SetSharedMaterials(Materials(scene, {"ComponentIdle"}));
            BuildObject(scene, {.name = "Center", .parent = &o});
            if (particles)
              BuildObject(scene, {.name = "Particles", .parent = &o}).Add<engine::ParticleEmitter>();
          }};
}

Spawners BuildSpawners(engine::Scene& scene, const SpawnersDef& def) {
  Spawners out;
  SceneObject& bench = BuildObject(scene, {.name = "Workbench", .position = def.position});
  out.workbench = &bench;
  // The row is a copy, so the solar quota can be replaced without touching the constant table:
  // with the default definition, its quota of 1 becomes 5.
  for (SpawnerRow row : kSpawners) {
    if (row.limited == &Spawners::solar) row.quota = def.solarQuota;
    SceneObject& spawnPoint = SpawnerObject(scene, bench, row);
    // SpawnerObject returns the spawn point, and the spawner itself is that point's parent.
    SceneObject& o = *spawnPoint.parent();
    Handle<SceneObject>& entry = out.objects[::story::Index(row.spawner)];
    // A second row for the same StorySpawner would silently replace the first one's handle.
    assert(entry.Missing() && "each StorySpawner has one row");
    entry = &o;
    const engine::ObjectTemplate component =
        row.cable ? CableTemplate(def.cable)
                  : ComponentTemplate(row.templateName, row.placementTag, row.particles);
    // The Wechselrichter row is the one with a null limited pointer. A second such row would
    // overwrite out.inverter, and the continue keeps null from being dereferenced as a member
    // pointer below.
    if (row.limited == nullptr) {
      auto& s = o.Add<ComponentSpawner>();
      Wire(s, "component", s.component, component);
      s.objectTag = row.placementTag;
      Wire(s, "spawnPoint", s.spawnPoint, &spawnPoint);
      s.firstSpawnedNotGrabbable = row.firstSpawnedNotGrabbable;
      out.inverter = &s;
      continue;
    }
    auto& s = AddLimited(scene, o, row);
    Wire(s, "component", s.component, component);
    Wire(s, "spawnPoint", s.spawnPoint, &spawnPoint);
    s.firstSpawnedNotGrabbable = row.firstSpawnedNotGrabbable;
    // Writes through the row's member pointer, so &Spawners::battery sets out.battery.
    out.*row.limited = &s;
  }
  // With the default size the block reaches from -1.3 to 1.3 across the bench. The outermost
  // spawners sit at -1.0 and 1.0, so a component box 0.3 wide ends at 1.15, still over the table.
  out.table = &BuildObject(scene, {.name = "Table", .parent = &bench, .position = def.tablePosition})
                   .Add<engine::BoxCollider>();
  out.table->size = def.tableSize;
  return out;
}

}  // namespace scenes::story
