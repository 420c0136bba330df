/*
 * Turns the active scene index into property blocks on the renderers that the groups manager hands
 * out. The frame update steps the index by key and applies it only when it differs from the one
 * applied last.
 */
#include "interaction/hologram_scenes_manager.hpp"

#include <fmt/format.h>

#include "engine/keyboard.hpp"
#include "engine/property_block.hpp"
#include "interaction/hologram_groups_manager.hpp"

namespace interaction {

namespace {

void SetBlock(const HologramGroup::Renderers& renderers, const engine::PropertyBlock& block) {
  for (const auto& r : renderers) {
    if (engine::MeshRenderer* renderer = r.Get()) renderer->SetPropertyBlock(block);
  }
}

}  // namespace

void HologramScenesManager::OnFrame() {
  if (inEditMode() && !updateInEditMode) return;
  const engine::Keyboard& keys = keyboard();
  // Without scenes this is -1, so the up arrow cannot step.
  const int last = static_cast<int>(_hologramScenes.size()) - 1;
  if (keys.GetKeyDown(engine::Key::UpArrow) && _activeScene < last) {
    ++_activeScene;
  } else if (keys.GetKeyDown(engine::Key::DownArrow) && _activeScene >= 1) {
    --_activeScene;
  }
  // Also catches an index changed by something other than the keys.
  if (_activeScene != _lastActiveScene) {
    UpdateCurrentScene();
    // Recorded even when the update gave up, so a bad index logs one error here instead of one per
    // frame.
    _lastActiveScene = _activeScene;
  }
}

void HologramScenesManager::UpdateCurrentScene() {
  HologramGroupsManager* groups = Need(_hologramGroupsManager, "_hologramGroupsManager");
  if (groups == nullptr) return;
  if (_activeScene < 0 || _activeScene >= static_cast<int>(_hologramScenes.size())) {
    log().Error(fmt::format("There is no hologram scene at index {}.", _activeScene));
    return;
  }
  const HologramScene& active = _hologramScenes[static_cast<size_t>(_activeScene)];
  engine::PropertyBlock transparent;
  transparent.SetFloat(kProperty, 1.0f);
  // Must come before the opaque pass, which overrides it for the scene's parts; the other order
  // would leave every mesh transparent.
  SetBlock(groups->GetAllMeshRenderers(), transparent);
  engine::PropertyBlock opaque;
  opaque.SetFloat(kProperty, 0.0f);
  HologramGroup::Renderers opaqueList;
  for (const std::string& id : active.GetSceneParts()) {
    // An unknown id yields nullptr and is passed over; the remaining parts still apply.
    if (const auto* part = groups->GetMeshRenderersByGroupId(id)) {
      opaqueList.insert(opaqueList.end(), part->begin(), part->end());
    }
  }
  SetBlock(opaqueList, opaque);
  log().Info(fmt::format("Updated Hologram Scene (Active: {} | Opaque Meshes: {}).", active.GetId(),
                         opaqueList.size()));
}

}  // namespace interaction
