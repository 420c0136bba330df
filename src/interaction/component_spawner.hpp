#pragma once

#include <string>
#include <vector>

#include "engine/handle.hpp"
#include "engine/routine.hpp"
#include "engine/scene.hpp"
#include "engine/script.hpp"
#include "interaction/spawner_support.hpp"
#include "vr/grab_event.hpp"

namespace vr {
class GrabManager;
class Grabbable;
}  // namespace vr

namespace interaction {

// Hands out any number of copies of a component: one waiting copy lies at the spawn point, and when a hand
// takes it the next one is put out. A copy placed with the placement tag objectTag is forgotten; when the
// list reaches kListCap entries the oldest copy that lies free is destroyed.
class ComponentSpawner final : public engine::Script {
 public:
  static constexpr size_t kListCap = 8;

  engine::ObjectTemplate component;  // the template copied; its copies carry a grabbable
  std::string objectTag;             // copies placed with this placement tag leave spawnedObjects
  engine::Handle<engine::SceneObject> spawnPoint;
  bool firstSpawnedNotGrabbable = false;  // the spawn routine clears element 0's grabbable flag

  // Copies made and not yet placed with objectTag, oldest first; the waiting copy is the last entry.
  std::vector<engine::Handle<vr::Grabbable>> spawnedObjects;

  // The copy lying ready at the spawn point, or nullptr.
  vr::Grabbable* waitingCopy() const { return spawn_.waitingCopy(); }

  std::string ErrorOwner() const override { return NamedOwner("ComponentSpawner"); }

 protected:
  // See the lifecycle block in engine/script.hpp.
  void OnEnable() override;

 private:
  void SpawnCopy();
  engine::Routine AnimateSpawnIn();
  void GrabbableObject_Grabbed(vr::GrabManager& sender, const vr::GrabEvent& e);
  void GrabManager_Placed(vr::GrabManager& sender, const vr::GrabEvent& e);
  void DestroyOldestFreeCopy();

  spawning::SpawnSteps spawn_;
};

}  // namespace interaction
