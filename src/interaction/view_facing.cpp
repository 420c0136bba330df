#include "interaction/view_facing.hpp"

#include <cstring>

#include "engine/rotation.hpp"
#include "engine/scene_object.hpp"

namespace interaction {

void FaceAlongView(engine::SceneObject& object, const engine::SceneObject& camera) {
  const glm::quat view = camera.rotation();
  object.LookAt(object.position() + view * glm::vec3(0.0f, 0.0f, 1.0f), view * glm::vec3(0.0f, 1.0f, 0.0f));
}

namespace {

template <class T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;  // a -0 or a NaN counts as a change
}

}  // namespace

void FaceAlongView(engine::SceneObject& object, const engine::SceneObject& camera, ViewFacingMemo& memo) {
  // The turn reads the object's world pose (its parent chain, whose stamp moves with any change on it, and
  // its local pose) and the camera's rotation.
  engine::SceneObject* parent = object.parent();
  const std::uint64_t parentStamp = parent != nullptr ? parent->poseStampInHierarchy() : 0;
  const glm::quat view = camera.rotation();
  if (memo.kept && memo.parent == engine::Handle<engine::SceneObject>(parent) &&
      memo.parentStamp == parentStamp && SameBits(memo.localPosition, object.localPosition()) &&
      SameBits(memo.localRotation, object.localRotation()) && SameBits(memo.cameraRotation, view)) {
    if (memo.set) object.SetLocalRotation(memo.turned);
    return;
  }
  memo.parent = parent;
  memo.parentStamp = parentStamp;
  memo.localPosition = object.localPosition();
  memo.localRotation = object.localRotation();
  memo.cameraRotation = view;
  const std::uint64_t before = object.poseStamp();
  FaceAlongView(object, camera);
  memo.set = object.poseStamp() != before;
  memo.turned = object.localRotation();
  memo.kept = true;
}

float ViewAngle(const glm::vec3& viewDirection, const glm::vec3& axis) {
  if (viewDirection == glm::vec3(0.0f)) return 90.0f;
  return engine::AngleDegrees(viewDirection, axis);
}

}  // namespace interaction
