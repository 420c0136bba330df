#include "interaction/component_spawner_limited.hpp"

#include <algorithm>
#include <string>

#include "engine/culture.hpp"
#include "engine/physics.hpp"
#include "engine/ragdoll_joint.hpp"
#include "vr/grab_manager.hpp"
#include "vr/grabbable.hpp"

namespace interaction {

namespace {

using GrabbableList = std::vector<engine::Handle<vr::Grabbable>>;

bool Contains(const GrabbableList& list, const engine::Handle<vr::Grabbable>& g) {
  return std::find(list.begin(), list.end(), g) != list.end();
}

// Removes the entry for `g`; true when there was one.
bool Remove(GrabbableList& list, const engine::Handle<vr::Grabbable>& g) {
  auto it = std::find(list.begin(), list.end(), g);
  if (it == list.end()) return false;
  list.erase(it);
  return true;
}

// A returning copy with ragdoll joints goes limp: joints first, then every rigid body. One without joints
// keeps its bodies.
void DropJointsAndBodies(engine::SceneObject& copy) {
  const auto joints = copy.GetAllIncludingInactive<engine::RagdollJoint>();
  if (joints.empty()) return;
  for (engine::RagdollJoint* joint : joints) copy.scene().Destroy(*joint);
  for (engine::RigidBody* body : copy.GetAllIncludingInactive<engine::RigidBody>())
    copy.scene().Destroy(*body);
}

}  // namespace

void ComponentSpawnerLimited::OnEnable() {
  spawn_.TakeAnimation(object());
  if (engine::SceneObject* index = Need(spawnedIndex, "spawnedIndex")) {
    const auto labels = index->GetAllIncludingInactive<engine::TextLabel>();
    spawnIndexText = labels.empty() ? nullptr : labels.front();
    index->SetActive(true);
  }
  StartRoutine(AnimateSpawnIn());
  if (vr::GrabManager* grabs = vr::GrabManager::Required(*this)) {
    grabs->objectGrabbed.Subscribe(*this, &ComponentSpawnerLimited::GrabbableObject_Grabbed);
    grabs->objectPlaced.Subscribe(*this, &ComponentSpawnerLimited::GrabbableObject_Placed);
  }
}

void ComponentSpawnerLimited::SpawnCopy() {
  if (maxObjects > 0) spawn_.PutOutCopy(*this, component, spawnPoint, spawnedObjects);
}

engine::Routine ComponentSpawnerLimited::AnimateSpawnIn() { return SpawnIn(this); }

// Another script may own this routine, so it holds the spawner by handle and stops if it is gone.
engine::Routine ComponentSpawnerLimited::SpawnIn(engine::Handle<ComponentSpawnerLimited> spawner) {
  if (ComponentSpawnerLimited* s = spawner.Get()) s->spawn_.BeginAnimation(true);
  co_await engine::Wait(spawning::kSpawnAnimationSeconds);
  // A spawner switched off meanwhile puts out nothing, as when its own routine ends with its object.
  if (ComponentSpawnerLimited* s = spawner.Get(); s != nullptr && s->IsActiveAndEnabled()) s->FinishSpawnIn();
}

void ComponentSpawnerLimited::FinishSpawnIn() {
  spawn_.EndAnimation();
  translationInProgress = false;
  SpawnCopy();
  spawning::SpawnSteps::FirstNotGrabbable(firstSpawnedNotGrabbable, spawnedObjects);
}

void ComponentSpawnerLimited::GrabbableObject_Grabbed(vr::GrabManager&, const vr::GrabEvent& e) {
  if (!spawn_.TakesWaitingCopy(scene(), e)) return;
  // Every take of the waiting copy counts, whatever grab point the hand took: a return uncounts only a
  // counted copy, so counter and marker always agree.
  spawnedObjectCount += 1.0f;
  counted_.push_back(spawn_.checkComponent);
  // Set by the take that uses the quota up and cleared by any other, so a flag left from a smaller quota
  // cannot show the marker while a copy still waits under a raised one.
  lastObjectTaken = spawnedObjectCount == static_cast<float>(maxObjects);
  spawn_.checkComponent.Reset();
  if (static_cast<long>(spawnedObjects.size()) < maxObjects) SpawnCopy();
}

void ComponentSpawnerLimited::GrabbableObject_Placed(vr::GrabManager&, const vr::GrabEvent& e) {
  if (!spawn_.checkComponent.Missing() && e.grabbable == spawn_.checkComponent) spawn_.checkComponent.Reset();
}

void ComponentSpawnerLimited::OnFrame() {
  UpdateCounter();
  FindCopiesTooFar();
  StartReturns();
}

void ComponentSpawnerLimited::UpdateCounter() {
  const Shown shown{spawnedObjectCount, maxObjects, engine::Culture::decimalSeparator};
  if (engine::TextLabel* label = spawnIndexText.Get(); label != nullptr && shown != counterShown_) {
    label->text = engine::Culture::Default(spawnedObjectCount) + " / " + std::to_string(maxObjects);
    counterShown_ = shown;
  }
  if (engine::SceneObject* marker = Need(outOfObjects, "outOfObjects")) {
    marker->SetActive(static_cast<long>(spawnedObjects.size()) == maxObjects && lastObjectTaken);
  }
}

bool ComponentSpawnerLimited::LiesFreeTooFar(const vr::Grabbable& g) const {
  const engine::SceneObject* point = Need(spawnPoint, "spawnPoint");
  if (point == nullptr || g.currentAnchor() != nullptr || g.IsHeld()) return false;
  if (cable && WasTaken(g)) return true;
  const engine::SceneObject* measured = g.object().child(kMeasuredChild);
  if (measured == nullptr) measured = &g.object();
  return glm::distance(point->position(), measured->position()) > kReturnDistance;
}

bool ComponentSpawnerLimited::WasTaken(const vr::Grabbable& g) const {
  return std::any_of(counted_.begin(), counted_.end(), [&g](const auto& h) { return h.Get() == &g; });
}

void ComponentSpawnerLimited::FindCopiesTooFar() {
  for (const auto& entry : spawnedObjects) {
    const vr::Grabbable* g = entry.Get();
    if (g != nullptr && LiesFreeTooFar(*g) && !Contains(objectsTooFar, entry)) objectsTooFar.push_back(entry);
  }
}

void ComponentSpawnerLimited::StartReturns() {
  const GrabbableList queued = objectsTooFar;
  for (const auto& entry : queued) {
    if (translationInProgress) return;
    // Tested again as its turn comes: a copy taken or placed (or gone) while it waited is never flown back.
    const vr::Grabbable* g = entry.Get();
    if (g == nullptr || !LiesFreeTooFar(*g)) {
      Remove(objectsTooFar, entry);
      continue;
    }
    StartRoutine(MoveObjectToSpawnPoint(entry));
  }
}

engine::Routine ComponentSpawnerLimited::MoveObjectToSpawnPoint(engine::Handle<vr::Grabbable> obj) {
  translationInProgress = true;
  if (vr::Grabbable* g = obj.Get()) {
    g->grabbable = false;
    DropJointsAndBodies(g->object());
  }
  float lerpTime = 0.0f;
  const glm::vec3 initialPosition = obj.Missing() ? glm::vec3(0.0f) : obj->object().position();
  // The flight's frame time is summed on the integer clock, so it ends in exactly the frame 0.2 s is reached.
  std::int64_t flownMicros = 0;
  while (lerpTime < 1.0f) {
    vr::Grabbable* g = obj.Get();
    if (g == nullptr) break;  // gone meanwhile: the return still ends, or the spawner would stay stuck
    flownMicros += deltaMicros();
    lerpTime =
        std::clamp(static_cast<float>(kReturnSpeed * static_cast<double>(flownMicros) * 1e-6), 0.0f, 1.0f);
    const engine::SceneObject* point = Need(spawnPoint, "spawnPoint");
    const glm::vec3 target = point != nullptr ? point->position() : initialPosition;
    engine::SceneObject& copy = g->object();
    copy.SetPosition(glm::mix(initialPosition, target, lerpTime));
    copy.SetLocalScale(glm::mix(copy.localScale(), glm::vec3(0.0f), lerpTime));
    co_await engine::NextFrame();
  }
  FinishReturn(obj);
}

void ComponentSpawnerLimited::FinishReturn(const engine::Handle<vr::Grabbable>& obj) {
  lastObjectTaken = false;
  Remove(objectsTooFar, obj);
  Remove(spawnedObjects, obj);
  if (vr::Grabbable* g = obj.Get()) scene().Destroy(g->object());
  if (vr::Grabbable* waiting = spawn_.waitingCopy()) {
    Remove(spawnedObjects, spawn_.checkComponent);
    scene().Destroy(waiting->object());
  }
  spawn_.checkComponent.Reset();
  if (Remove(counted_, obj)) spawnedObjectCount = std::max(0.0f, spawnedObjectCount - 1.0f);
  StartRoutine(AnimateSpawnIn());
}

}  // namespace interaction
