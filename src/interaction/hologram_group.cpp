#include "interaction/hologram_group.hpp"

#include "engine/dev_log.hpp"

namespace interaction {

void HologramGroup::SetMeshRenderers() {
  _meshRenderers.clear();
  for (const auto& root : _rootTransforms) {
    if (root.Missing()) continue;
    for (engine::MeshRenderer* r : root->FindAllActiveInChildren<engine::MeshRenderer>())
      _meshRenderers.emplace_back(r);
  }
}

const HologramGroup::Renderers& HologramGroup::GetAllMeshRenderers(engine::DevLog& log) {
  if (_meshRenderers.empty()) SetMeshRenderers();
  if (_meshRenderers.empty()) log.Error("No MeshRenderers found in hologram group '" + _id + "'.");
  return _meshRenderers;
}

}  // namespace interaction
