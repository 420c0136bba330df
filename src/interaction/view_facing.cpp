/*
 * Turns a display along the camera's view and remembers the result. The memo overload takes a
 * snapshot of the inputs; if it equals the last one, the stored local rotation is written back,
 * otherwise LookAt runs and its outcome is stored.
 */
#include "interaction/view_facing.hpp"

#include <cstring>

#include "engine/rotation.hpp"
#include "engine/scene_object.hpp"

namespace interaction {

void FaceAlongView(engine::SceneObject& object, const engine::SceneObject& camera) {
  const glm::quat view = camera.rotation();
  object.LookAt(object.position() + view * glm::vec3(0.0f, 0.0f, 1.0f), view * glm::vec3(0.0f, 1.0f, 0.0f));
}

ViewInputs ViewInputs::Of(const engine::SceneObject& object, const engine::SceneObject& camera) {
  engine::SceneObject* parent = object.parent();
  return {.parent = engine::Handle<engine::SceneObject>(parent),
          .parentStamp = parent != nullptr ? parent->poseStampInHierarchy() : 0,
          .localPosition = object.localPosition(),
          .localRotation = object.localRotation(),
          .cameraRotation = camera.rotation()};
}

bool ViewInputs::Same(const ViewInputs& other) const {
  return parent == other.parent && parentStamp == other.parentStamp &&
         std::memcmp(&localPosition, &other.localPosition, sizeof localPosition) == 0 &&
         std::memcmp(&localRotation, &other.localRotation, sizeof localRotation) == 0 &&
         std::memcmp(&cameraRotation, &other.cameraRotation, sizeof cameraRotation) == 0;
}

void FaceAlongView(engine::SceneObject& object, const engine::SceneObject& camera, ViewFacingMemo& memo) {
  const ViewInputs inputs = ViewInputs::Of(object, camera);
  if (memo.kept && memo.inputs.Same(inputs)) {
    if (memo.set) object.SetLocalRotation(memo.turned);
    return;
  }
  // Holds the local rotation from before the turn. A display turned from A to B therefore misses
  // once more, now with B as input, and matches from then on if B turns to B and nothing else
  // changes.
  memo.inputs = inputs;
  const std::uint64_t before = object.poseStamp();
  FaceAlongView(object, camera);
  // The pose stamp tells whether LookAt wrote anything, which the rotation value alone could not
  // show.
  memo.set = object.poseStamp() != before;
  memo.turned = object.localRotation();
  memo.kept = true;
}

float ViewAngle(const glm::vec3& viewDirection, const glm::vec3& axis) {
  if (viewDirection == glm::vec3(0.0f)) return 90.0f;
  return engine::AngleDegrees(viewDirection, axis);
}

}  // namespace interaction
