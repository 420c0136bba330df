/*
 * Tests both hand bones against the zone, then sets each hand's pose through the avatar controller
 * looked up at start and publishes the result in the static flags.
 */
#include "interaction/button_pointer.hpp"

#include "vr/avatar.hpp"

namespace interaction {

using vr::HandSide;

void ButtonPointer::OnStart() { avatarController = vr::LocalAvatar::ControllerOf(scene()); }

void ButtonPointer::OnFrame() {
  const vr::LocalAvatar* avatar = vr::LocalAvatar::Of(scene());
  const engine::BoxCollider* zone = Need(handPosValid, "handPosValid");
  // Leaving here keeps the flags and poses of the last full update.
  if (avatar == nullptr || zone == nullptr) return;
  auto inside = [&](HandSide side) {
    const engine::SceneObject* bone = avatar->HandBone(side);
    // A missing bone counts as outside, which gives that hand "Default".
    return bone != nullptr && zone->ContainsPoint(bone->position(), 0.0f);
  };
  const bool right = inside(HandSide::Right);
  const bool left = inside(HandSide::Left);
  vr::AvatarController* controller = Need(avatarController, "avatarController");
  if (controller != nullptr)
    controller->SetDefaultPoseOverride(HandSide::Right, right ? "Pointing" : "Default");
  rightHandPointing = right;
  if (controller != nullptr)
    controller->SetDefaultPoseOverride(HandSide::Left, left ? "Pointing" : "Default");
  leftHandPointing = left;
}

}  // namespace interaction
