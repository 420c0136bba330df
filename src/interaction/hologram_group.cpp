/*
 * Walks a group's roots to fill its renderer list, and does so on request only while that list is
 * empty.
 */
#include "interaction/hologram_group.hpp"

#include <string>

#include "engine/attachment.hpp"
#include "engine/dev_log.hpp"

namespace interaction {

void HologramGroup::SetMeshRenderers(const engine::Attachment& owner, std::string_view field) {
  _meshRenderers.clear();
  for (size_t i = 0; i < _rootTransforms.size(); ++i) {
    const engine::SceneObject* root = _rootTransforms[i].Get();
    if (root == nullptr) {
      owner.ReportMissing(std::string(field) + "._rootTransforms[" + std::to_string(i) + "]");
      continue;
    }
    // A renderer below two nested roots enters the list twice.
    for (engine::MeshRenderer* r : root->FindAllActiveInChildren<engine::MeshRenderer>())
      _meshRenderers.emplace_back(r);
  }
}

const HologramGroup::Renderers& HologramGroup::GetAllMeshRenderers(const engine::Attachment& owner,
                                                                   std::string_view field) {
  // An empty result is not remembered: a group without renderers searches its roots again, and
  // logs again, on each request.
  if (_meshRenderers.empty()) SetMeshRenderers(owner, field);
  if (_meshRenderers.empty()) owner.log().Error("No MeshRenderers found in hologram group '" + _id + "'.");
  return _meshRenderers;
}

}  // namespace interaction
