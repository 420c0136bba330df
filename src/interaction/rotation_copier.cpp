/*
 * Builds one set of world angles each late frame, taking every axis from the source if flagged and
 * otherwise from the object itself.
 */
#include "interaction/rotation_copier.hpp"

namespace interaction {

void RotationCopier::OnLateFrame() {
  const engine::SceneObject* source = Need(_copyTransform, "_copyTransform");
  if (source == nullptr) return;
  const glm::vec3 theirs = source->eulerAngles();
  const glm::vec3 own = object().eulerAngles();
  object().SetEulerAngles({_copyX ? theirs.x : own.x, _copyY ? theirs.y : own.y, _copyZ ? theirs.z : own.z});
}

}  // namespace interaction
