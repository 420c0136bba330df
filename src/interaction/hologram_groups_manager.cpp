/*
 * Finds groups by id through an index of positions and leaves the collecting of renderers to the
 * groups themselves. Since the index holds positions, it has to be rebuilt whenever
 * _hologramGroups changes its order or size.
 */
#include "interaction/hologram_groups_manager.hpp"

namespace interaction {

namespace {

std::string GroupField(size_t index) { return "_hologramGroups[" + std::to_string(index) + "]"; }

}  // namespace

void HologramGroupsManager::OnFieldChanged() {
  // Collects anew even where a list is already filled, which a mere request would keep as it is.
  for (size_t i = 0; i < _hologramGroups.size(); ++i)
    _hologramGroups[i].SetMeshRenderers(*this, GroupField(i));
  SetupHologramGroupsById();
}

void HologramGroupsManager::SetupHologramGroupsById() {
  _hologramGroupsById.clear();
  for (size_t i = 0; i < _hologramGroups.size(); ++i) {
    const std::string& id = _hologramGroups[i]._id;
    // A repeated id must not cost the groups after it their place in the index.
    if (!_hologramGroupsById.emplace(id, i).second) {
      log().Error("A hologram group with the id '" + id + "' already exists; this one is skipped.");
    }
  }
}

HologramGroup::Renderers HologramGroupsManager::GetAllMeshRenderers() {
  HologramGroup::Renderers all;
  for (size_t i = 0; i < _hologramGroups.size(); ++i) {
    const auto& part = _hologramGroups[i].GetAllMeshRenderers(*this, GroupField(i));
    all.insert(all.end(), part.begin(), part.end());
  }
  return all;
}

const HologramGroup::Renderers* HologramGroupsManager::GetMeshRenderersByGroupId(const std::string& id) {
  auto it = _hologramGroupsById.find(id);
  // The list is public and may have shrunk since the index was built, so the position is checked
  // as well.
  if (it == _hologramGroupsById.end() || it->second >= _hologramGroups.size()) {
    log().Error("There is no hologram group with the id '" + id + "'.");
    return nullptr;
  }
  // Points into the group itself, so it holds only until _hologramGroups is resized or replaced.
  return &_hologramGroups[it->second].GetAllMeshRenderers(*this, GroupField(it->second));
}

}  // namespace interaction
