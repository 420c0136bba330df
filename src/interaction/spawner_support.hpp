#pragma once

#include "engine/handle.hpp"
#include "engine/scene.hpp"

namespace vr {
class Grabbable;
}  // namespace vr

namespace interaction::spawning {

inline constexpr double kSpawnAnimationSeconds = 0.35;
inline constexpr size_t kAnimationChild = 1;  // the spawner's child that plays the spawn animation

// Copies `component` at the world pose of `spawnPoint`, as a root. Returns the copy's grabbable; nullptr,
// with an error line naming `who`, when there is no spawn point or the copy carries no grabbable (that
// copy is destroyed again).
vr::Grabbable* SpawnCopy(engine::Scene& scene, const engine::ObjectTemplate& component,
                         const engine::SceneObject* spawnPoint, const char* who);

// The haptic click of a take on the hand that holds `g` at its grab point 0. False when no hand holds it
// there (no click then).
bool ClickHandAtFirstGrabPoint(engine::Scene& scene, const vr::Grabbable& g);

}  // namespace interaction::spawning
