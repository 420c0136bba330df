/*
 * Listens to the scene's grab events and leaves the animation and the copying to spawn_. The first
 * copy comes from a routine once the spawn animation's time is over, later ones straight from the
 * grab handler. Both paths work on spawnedObjects, which shrinks again through the cap and through
 * matching placements.
 */
#include "interaction/component_spawner.hpp"

#include <algorithm>

#include "vr/grab_manager.hpp"
#include "vr/grabbable.hpp"

namespace interaction {

void ComponentSpawner::OnEnable() {
  spawn_.TakeAnimation(object());
  StartRoutine(AnimateSpawnIn());
  if (vr::GrabManager* grabs = vr::GrabManager::Required(*this)) {
    grabs->objectGrabbed.Subscribe(*this, &ComponentSpawner::GrabbableObject_Grabbed);
    grabs->objectPlaced.Subscribe(*this, &ComponentSpawner::GrabManager_Placed);
  }
}

void ComponentSpawner::SpawnCopy() { spawn_.PutOutCopy(*this, component, spawnPoint, spawnedObjects); }

engine::Routine ComponentSpawner::AnimateSpawnIn() {
  spawn_.BeginAnimation(false);
  co_await engine::Wait(spawning::kSpawnAnimationSeconds);
  spawn_.EndAnimation();
  SpawnCopy();
  // Has to follow SpawnCopy, since it works on element 0 of the list.
  spawning::SpawnSteps::FirstNotGrabbable(firstSpawnedNotGrabbable, spawnedObjects);
}

void ComponentSpawner::GrabbableObject_Grabbed(vr::GrabManager&, const vr::GrabEvent& e) {
  // The event covers grabs in the whole scene; one that does not take the waiting copy puts out
  // nothing.
  if (!spawn_.TakesWaitingCopy(scene(), e)) return;
  SpawnCopy();
  // Tested after the new copy is listed: the eighth entry triggers the removal, which leaves
  // seven.
  if (spawnedObjects.size() >= kListCap) DestroyOldestFreeCopy();
}

// The cap never takes a copy from a hand or an anchor, nor the copy just put out: the oldest copy that
// lies free goes (an entry whose copy is already gone counts as free).
void ComponentSpawner::DestroyOldestFreeCopy() {
  const vr::Grabbable* waiting = spawn_.waitingCopy();
  auto it = std::find_if(spawnedObjects.begin(), spawnedObjects.end(), [waiting](const auto& entry) {
    const vr::Grabbable* g = entry.Get();
    return g == nullptr || (g != waiting && !g->IsHeld() && g->currentAnchor() == nullptr);
  });
  // With no free copy nothing is destroyed, and the list may grow past kListCap.
  if (it == spawnedObjects.end()) return;
  if (vr::Grabbable* g = it->Get()) scene().Destroy(g->object());
  spawnedObjects.erase(it);
}

void ComponentSpawner::GrabManager_Placed(vr::GrabManager&, const vr::GrabEvent& e) {
  const vr::Grabbable* placed = e.grabbable.Get();
  // A copy placed under another tag stays listed and still counts towards the cap.
  if (placed == nullptr || placed->placementTag != objectTag) return;
  auto it = std::find(spawnedObjects.begin(), spawnedObjects.end(), e.grabbable);
  if (it != spawnedObjects.end()) spawnedObjects.erase(it);
}

}  // namespace interaction
