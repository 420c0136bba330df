#pragma once

#include <vector>

#include "engine/animator.hpp"
#include "engine/handle.hpp"
#include "engine/scene.hpp"

namespace engine {
class Script;
}
namespace vr {
class Grabbable;
struct GrabEvent;
}  // namespace vr

namespace interaction::spawning {

inline constexpr double kSpawnAnimationSeconds = 0.35;
inline constexpr size_t kAnimationChild = 1;  // the spawner's child that plays the spawn animation

// The spawn steps both component spawners take, with what they keep for them: the spawn animation (the
// spawner's own animator and its child kAnimationChild) and the copy waiting at the spawn point.
class SpawnSteps {
 public:
  // As the spawner is enabled: its animator and animation child.
  void TakeAnimation(const engine::SceneObject& spawner);
  // The spawn animation begins: its child shows when `showChild`, then the animator's "ScaleUp".
  void BeginAnimation(bool showChild) const;
  // The spawn animation's end: its child hides.
  void EndAnimation() const;
  // Copies `component` at the world pose of `spawnPoint`, as a root, and appends the copy to `spawned`:
  // it is the waiting copy. Without a spawn point or a component, or when the copy carries no grabbable
  // (that copy is destroyed again), `spawner` writes one error line and nothing waits.
  void PutOutCopy(const engine::Script& spawner, const engine::ObjectTemplate& component,
                  const engine::Handle<engine::SceneObject>& spawnPoint,
                  std::vector<engine::Handle<vr::Grabbable>>& spawned);
  // With `firstNotGrabbable`, element 0 of `spawned` refuses new grabs.
  static void FirstNotGrabbable(bool firstNotGrabbable,
                                const std::vector<engine::Handle<vr::Grabbable>>& spawned);
  // True when `e` is a take of the waiting copy; the hand that holds it at its grab point 0 clicks.
  bool TakesWaitingCopy(engine::Scene& scene, const vr::GrabEvent& e) const;

  vr::Grabbable* waitingCopy() const { return checkComponent.Get(); }

  engine::Handle<vr::Grabbable> checkComponent;  // the waiting copy
  engine::Handle<engine::SceneObject> animationObject;
  engine::Handle<engine::Animator> _animator;
};

}  // namespace interaction::spawning
