#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/script.hpp"
#include "interaction/hologram_group.hpp"

namespace interaction {

// Holds the hologram groups and an index of them by id, built at creation and after every field change.
class HologramGroupsManager final : public engine::Script {
 public:
  std::string ErrorOwner() const override { return "HologramGroupsManager"; }

  std::vector<HologramGroup> _hologramGroups;

  // A new list: every group's renderers, group by group in list order (a renderer of two groups twice).
  HologramGroup::Renderers GetAllMeshRenderers();
  // The renderers of the indexed group `id`, or nullptr with an error line.
  const HologramGroup::Renderers* GetMeshRenderersByGroupId(const std::string& id);

 protected:
  // See the lifecycle block in engine/script.hpp.
  void OnCreate() override { SetupHologramGroupsById(); }
  void OnFieldChanged() override;

 private:
  void SetupHologramGroupsById();

  std::map<std::string, size_t> _hologramGroupsById;  // index into _hologramGroups
};

}  // namespace interaction
