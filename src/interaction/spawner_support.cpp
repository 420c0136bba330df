/*
 * Takes a spawner through one spawn: its animator and child are looked up first, the animation is
 * started and ended, and a copy is put out whose handle stays in checkComponent. Later grab events
 * are compared with that handle to tell a take of the waiting copy from other grabs.
 */
#include "interaction/spawner_support.hpp"

#include <string>

#include "engine/script.hpp"
#include "interaction/vr_button.hpp"
#include "vr/avatar.hpp"
#include "vr/controller_input.hpp"
#include "vr/grab_event.hpp"
#include "vr/grab_manager.hpp"
#include "vr/grabbable.hpp"

namespace interaction::spawning {

void SpawnSteps::TakeAnimation(const engine::SceneObject& spawner) {
  _animator = spawner.Get<engine::Animator>();
  animationObject = spawner.child(kAnimationChild);
}

void SpawnSteps::BeginAnimation(bool showChild) const {
  if (showChild) {
    if (engine::SceneObject* o = animationObject.Get()) o->SetActive(true);
  }
  if (engine::Animator* animator = _animator.Get()) animator->SetTrigger("ScaleUp");
}

void SpawnSteps::EndAnimation() const {
  if (engine::SceneObject* o = animationObject.Get()) o->SetActive(false);
}

void SpawnSteps::PutOutCopy(const engine::Script& spawner, const engine::ObjectTemplate& component,
                            const engine::Handle<engine::SceneObject>& spawnPoint,
                            std::vector<engine::Handle<vr::Grabbable>>& spawned) {
  // Cleared before the checks, so that an early return leaves nothing waiting and an earlier copy
  // no longer counts as the waiting one.
  checkComponent.Reset();
  const engine::SceneObject* point = spawner.Need(spawnPoint, "spawnPoint");
  if (point == nullptr) return;
  if (!component.build) {
    spawner.ReportMissing("component");
    return;
  }
  const engine::SceneObject::WorldPose pose = point->worldPose();
  engine::SceneObject& copy = spawner.scene().Instantiate(component, pose.position, pose.rotation);
  vr::Grabbable* g = copy.Get<vr::Grabbable>();
  if (g == nullptr) {
    spawner.ReportOnce("component: the copy of " + component.name + " is not grabbable");
    spawner.scene().Destroy(copy);
    return;
  }
  checkComponent = g;
  spawned.emplace_back(g);
}

void SpawnSteps::FirstNotGrabbable(bool firstNotGrabbable,
                                   const std::vector<engine::Handle<vr::Grabbable>>& spawned) {
  if (!firstNotGrabbable || spawned.empty()) return;
  // Touches element 0 alone: with three copies in the list, the second and third keep their
  // setting.
  if (vr::Grabbable* first = spawned.front().Get()) first->grabbable = false;
}

bool SpawnSteps::TakesWaitingCopy(engine::Scene& scene, const vr::GrabEvent& e) const {
  const vr::Grabbable* waiting = checkComponent.Get();
  // Null is ruled out first, because an event whose own handle gives null would otherwise compare
  // equal to an absent waiting copy.
  if (waiting == nullptr || e.grabbable.Get() != waiting) return false;
  const vr::GrabManager* manager = vr::GrabManager::Of(scene);
  const auto hand = manager != nullptr ? manager->GrabbingHand(*waiting, 0) : std::nullopt;
  // Still a take when there is no manager or no hand at grab point 0; just the click is left out.
  if (!hand) return true;
  const vr::LocalAvatar* avatar = vr::LocalAvatar::Of(scene);
  if (vr::ControllerInput* input = avatar != nullptr ? avatar->input() : nullptr) {
    input->SendHapticClick(*hand, VRButton::kClickClip, 1.0f, 0.05f, true);
  }
  return true;
}

}  // namespace interaction::spawning
