/*
 * Each frame tests both hand bones against one box and then switches the object's children;
 * HideObject comes last because it reads the two flags the tests set.
 */
#include "interaction/wall_remover.hpp"

#include "engine/physics.hpp"
#include "engine/scene_object.hpp"
#include "vr/avatar.hpp"

namespace interaction {

void WallRemover::OnFrame() {
  RightHandDetection();
  LeftHandDetection();
  HideObject();
}

void WallRemover::RightHandDetection() { rightHandNear = HandInBox(vr::HandSide::Right); }
void WallRemover::LeftHandDetection() { leftHandNear = HandInBox(vr::HandSide::Left); }

bool WallRemover::HandInBox(vr::HandSide side) const {
  const engine::BoxCollider* box = Need(_handBoxValidPos, "_handBoxValidPos");
  const vr::LocalAvatar* avatar = vr::LocalAvatar::Of(scene());
  const engine::SceneObject* bone = avatar != nullptr ? avatar->HandBone(side) : nullptr;
  // A missing box, avatar or bone counts as a hand outside, so the children are shown.
  return box != nullptr && bone != nullptr && box->ContainsPoint(bone->position(), 0.0f);
}

void WallRemover::HideObject() {
  const bool show = !(rightHandNear || leftHandNear);
  for (size_t i = 0; i < object().childCount(); ++i) object().child(i)->SetActive(show);
}

}  // namespace interaction
