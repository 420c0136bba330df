/*
 * Finds a grabber's avatar by walking up the parents, then by searching the hand bones of the
 * scene's avatars.
 */
#include "vr/grabber_owner.hpp"

#include "engine/scene.hpp"
#include "vr/avatar.hpp"
#include "vr/grabber.hpp"

namespace vr {

LocalAvatar* AvatarOf(const Grabber& grabber) {
  const engine::SceneObject& own = grabber.object();
  for (const engine::SceneObject* o = &own; o != nullptr; o = o->parent()) {
    if (auto* avatar = o->Get<LocalAvatar>()) return avatar;
  }
  // Hands need not sit below their avatar's object.
  for (LocalAvatar* avatar : grabber.scene().FindAll<LocalAvatar>()) {
    for (HandSide side : {HandSide::Left, HandSide::Right}) {
      const engine::SceneObject* bone = avatar->HandBone(side);
      // A missing bone is passed over; the grabber may sit on the bone or below it.
      if (bone != nullptr && (bone == &own || own.IsDescendantOf(*bone))) return avatar;
    }
  }
  return nullptr;
}

}  // namespace vr
