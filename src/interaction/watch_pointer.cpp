/*
 * Looks up the avatar controller at start, then each frame requests the pointing pose while the
 * right hand bone is in the zone.
 */
#include "interaction/watch_pointer.hpp"

#include "vr/avatar.hpp"

namespace interaction {

void WatchPointer::OnStart() { avatarController = vr::LocalAvatar::ControllerOf(scene()); }

void WatchPointer::OnFrame() {
  const vr::LocalAvatar* avatar = vr::LocalAvatar::Of(scene());
  const engine::SphereCollider* zone = Need(handPosValid, "handPosValid");
  if (avatar == nullptr || zone == nullptr) return;
  const engine::SceneObject* bone = avatar->HandBone(vr::HandSide::Right);
  if (bone == nullptr || !zone->ContainsPoint(bone->position())) return;
  if (vr::AvatarController* c = Need(avatarController, "avatarController"))
    c->SetDefaultPoseOverride(vr::HandSide::Right, "Pointing");
  // Set by the zone test alone, even when no controller was there to pose.
  rightHandPointing = true;
}

}  // namespace interaction
