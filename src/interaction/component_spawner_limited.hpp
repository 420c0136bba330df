#pragma once

#include <limits>
#include <vector>

#include "engine/handle.hpp"
#include "engine/presentation.hpp"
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

// Hands out at most maxObjects copies of a component and shows "taken / quota" with an out-of-objects
// marker. Every frame it flies back, one at a time, each copy whose child 1 lies more than kReturnDistance
// from the spawn point (for the cable's spawner: each taken copy, at any distance) while no hand holds it
// and no anchor carries it: the copy shrinks on its way, is destroyed with the waiting copy, the count goes
// down and a fresh waiting copy follows the spawn animation.
class ComponentSpawnerLimited final : public engine::Script {
 public:
  static constexpr float kReturnDistance = 0.75f;  // world units, strictly farther returns
  static constexpr float kReturnSpeed = 5.0f;      // of the whole way per second: 0.2 s
  static constexpr size_t kMeasuredChild = 1;      // the copy's child measured against the spawn point

  engine::ObjectTemplate component;                  // the template copied; its copies carry a grabbable
  engine::Handle<engine::SceneObject> spawnedIndex;  // the counter; a rich text label on it or under it
  engine::Handle<engine::SceneObject> outOfObjects;  // the out-of-objects marker
  engine::Handle<engine::SceneObject> spawnPoint;
  int maxObjects = 0;  // the quota; the story raises it
  // Copies made and not returned, oldest first; placed copies stay; the waiting copy is appended last.
  std::vector<engine::Handle<vr::Grabbable>> spawnedObjects;
  bool firstSpawnedNotGrabbable = false;  // the spawn routine clears element 0's grabbable flag
  // The cable's spawner: a taken copy let go off an anchor is flown back however near it lies (the cable
  // can never be taken again once dropped, so one left near the spawn point would strand the run).
  bool cable = false;

  // The spawn routine, not started: the caller starts it on a script of its own; it works on this spawner
  // (and stops if this spawner is gone by then).
  engine::Routine AnimateSpawnIn();

  // The copy lying ready at the spawn point, or nullptr.
  vr::Grabbable* waitingCopy() const { return spawn_.waitingCopy(); }
  float takenCount() const { return spawnedObjectCount; }
  bool lastTaken() const { return lastObjectTaken; }
  bool returning() const { return translationInProgress; }

  std::string ErrorOwner() const override { return NamedOwner("ComponentSpawnerLimited"); }

 protected:
  // See the lifecycle block in engine/script.hpp.
  void OnEnable() override;
  void OnFrame() override;

 private:
  static engine::Routine SpawnIn(engine::Handle<ComponentSpawnerLimited> spawner);
  void SpawnCopy();
  void FinishSpawnIn();
  void GrabbableObject_Grabbed(vr::GrabManager& sender, const vr::GrabEvent& e);
  void GrabbableObject_Placed(vr::GrabManager& sender, const vr::GrabEvent& e);
  void UpdateCounter();
  void FindCopiesTooFar();
  void StartReturns();
  bool LiesFreeTooFar(const vr::Grabbable& g) const;
  bool WasTaken(const vr::Grabbable& g) const;  // a counted take, not yet returned
  engine::Routine MoveObjectToSpawnPoint(engine::Handle<vr::Grabbable> obj);
  void FinishReturn(const engine::Handle<vr::Grabbable>& obj);

  engine::Handle<engine::TextLabel> spawnIndexText;
  spawning::SpawnSteps spawn_;
  float spawnedObjectCount = 0.0f;  // copies taken and not returned, in whole steps
  // What the counter text shows, so it is formatted only when that changes (NaN: nothing shown yet).
  struct Shown {
    float count = std::numeric_limits<float>::quiet_NaN();
    int quota = 0;
    char separator = '\0';
    bool operator==(const Shown&) const = default;
  } counterShown_;
  bool lastObjectTaken = false;
  bool translationInProgress = false;
  std::vector<engine::Handle<vr::Grabbable>> objectsTooFar;
  // The copies whose take was counted: a return uncounts only these, so the count stays true to the takes.
  std::vector<engine::Handle<vr::Grabbable>> counted_;
};

}  // namespace interaction
