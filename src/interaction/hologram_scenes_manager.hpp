#pragma once

#include <string>
#include <vector>

#include "engine/handle.hpp"
#include "engine/script.hpp"

namespace interaction {

class HologramGroupsManager;

// One hologram scene: the ids of the groups that are opaque while it is active.
class HologramScene {
 public:
  std::string _id;
  std::vector<std::string> _sceneParts;

  const std::string& GetId() const { return _id; }
  const std::vector<std::string>& GetSceneParts() const { return _sceneParts; }
};

// Applies the active hologram scene: every renderer of every group transparent ("_FresnelAmount" 1), then
// the active scene's groups opaque (0). The up and down arrow keys step through the scenes (a developer aid,
// never wrapping). Also runs in edit mode: its start there, its frame update when updateInEditMode is set.
class HologramScenesManager final : public engine::Script {
 public:
  static constexpr const char* kProperty = "_FresnelAmount";

  std::vector<HologramScene> _hologramScenes;
  int _activeScene = 0;  // stored with the scene
  engine::Handle<HologramGroupsManager> _hologramGroupsManager;
  bool updateInEditMode = false;

  bool runsInEditMode() const override { return true; }
  std::string ErrorOwner() const override { return "HologramScenesManager"; }

 protected:
  // See the lifecycle block in engine/script.hpp.
  void OnStart() override { UpdateCurrentScene(); }
  void OnFrame() override;

 private:
  void UpdateCurrentScene();

  int _lastActiveScene = 0;  // the index the frame update applied last
};

}  // namespace interaction
