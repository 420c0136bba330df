#include "interaction/component_spawner.hpp"

#include <algorithm>

#include "vr/grab_manager.hpp"
#include "vr/grabbable.hpp"

namespace interaction {

void ComponentSpawner::OnEnable() {
  _animator = object().Get<engine::Animator>();
  animationObject = object().child(spawning::kAnimationChild);
  StartRoutine(AnimateSpawnIn());
  if (vr::GrabManager* grabs = vr::GrabManager::Required(scene(), "ComponentSpawner")) {
    grabs->objectGrabbed.Subscribe(*this, &ComponentSpawner::GrabbableObject_Grabbed);
    grabs->objectPlaced.Subscribe(*this, &ComponentSpawner::GrabManager_Placed);
  }
}

void ComponentSpawner::SpawnCopy() {
  vr::Grabbable* copy = spawning::SpawnCopy(scene(), component, spawnPoint.Get(), "ComponentSpawner");
  checkComponent = copy;
  if (copy != nullptr) spawnedObjects.emplace_back(copy);
}

engine::Routine ComponentSpawner::AnimateSpawnIn() {
  if (engine::Animator* animator = _animator.Get()) animator->SetTrigger("ScaleUp");
  co_await engine::Wait(spawning::kSpawnAnimationSeconds);
  if (engine::SceneObject* o = animationObject.Get()) o->SetActive(false);
  SpawnCopy();
  if (firstSpawnedNotGrabbable && !spawnedObjects.empty()) {
    if (vr::Grabbable* first = spawnedObjects.front().Get()) first->grabbable = false;
  }
}

void ComponentSpawner::GrabbableObject_Grabbed(vr::GrabManager&, const vr::GrabEvent& e) {
  vr::Grabbable* waiting = checkComponent.Get();
  if (waiting == nullptr || e.grabbable.Get() != waiting) return;
  spawning::ClickHandAtFirstGrabPoint(scene(), *waiting);
  SpawnCopy();
  if (spawnedObjects.size() >= kListCap) DestroyOldestFreeCopy();
}

// The cap never takes a copy from a hand or an anchor, nor the copy just put out: the oldest copy that
// lies free goes (an entry whose copy is already gone counts as free).
void ComponentSpawner::DestroyOldestFreeCopy() {
  const vr::Grabbable* waiting = checkComponent.Get();
  auto it = std::find_if(spawnedObjects.begin(), spawnedObjects.end(), [waiting](const auto& entry) {
    const vr::Grabbable* g = entry.Get();
    return g == nullptr || (g != waiting && !g->IsHeld() && g->currentAnchor() == nullptr);
  });
  if (it == spawnedObjects.end()) return;
  if (vr::Grabbable* g = it->Get()) scene().Destroy(g->object());
  spawnedObjects.erase(it);
}

void ComponentSpawner::GrabManager_Placed(vr::GrabManager&, const vr::GrabEvent& e) {
  const vr::Grabbable* placed = e.grabbable.Get();
  if (placed == nullptr || placed->placementTag != objectTag) return;
  auto it = std::find(spawnedObjects.begin(), spawnedObjects.end(), e.grabbable);
  if (it != spawnedObjects.end()) spawnedObjects.erase(it);
}

}  // namespace interaction
