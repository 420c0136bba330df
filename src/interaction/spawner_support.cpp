#include "interaction/spawner_support.hpp"

#include <string>

#include "engine/engine.hpp"
#include "interaction/vr_button.hpp"
#include "vr/avatar.hpp"
#include "vr/controller_input.hpp"
#include "vr/grab_manager.hpp"
#include "vr/grabbable.hpp"

namespace interaction::spawning {

vr::Grabbable* SpawnCopy(engine::Scene& scene, const engine::ObjectTemplate& component,
                         const engine::SceneObject* spawnPoint, const char* who) {
  if (spawnPoint == nullptr) {
    scene.engine().log().Error(std::string(who) + ": no spawn point");
    return nullptr;
  }
  const engine::SceneObject::WorldPose pose = spawnPoint->worldPose();
  engine::SceneObject& copy = scene.Instantiate(component, pose.position, pose.rotation);
  vr::Grabbable* g = copy.Get<vr::Grabbable>();
  if (g == nullptr) {
    scene.engine().log().Error(std::string(who) + ": the copy of " + component.name + " is not grabbable");
    scene.Destroy(copy);
  }
  return g;
}

bool ClickHandAtFirstGrabPoint(engine::Scene& scene, const vr::Grabbable& g) {
  const vr::GrabManager* manager = vr::GrabManager::Of(scene);
  const auto hand = manager != nullptr ? manager->GrabbingHand(g, 0) : std::nullopt;
  if (!hand) return false;
  const vr::LocalAvatar* avatar = vr::LocalAvatar::Of(scene);
  if (vr::ControllerInput* input = avatar != nullptr ? avatar->input() : nullptr) {
    input->SendHapticClick(*hand, VRButton::kClickClip, 1.0f, 0.05f, true);
  }
  return true;
}

}  // namespace interaction::spawning
