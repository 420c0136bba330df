#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/handle.hpp"
#include "engine/renderer.hpp"
#include "engine/scene_object.hpp"

namespace engine {
class Attachment;
}

namespace interaction {

// A named group of meshes: the mesh renderers under some root objects. A plain record held by the groups
// manager; its renderer list is collected once (in the editor or at the first request) and kept.
class HologramGroup {
 public:
  using Renderers = std::vector<engine::Handle<engine::MeshRenderer>>;

  std::string _id;
  std::vector<engine::Handle<engine::SceneObject>> _rootTransforms;
  Renderers _meshRenderers;

  const std::string& GetId() const { return _id; }
  // Collects the mesh renderers on each root that is still there and its active descendants, anew. `owner`
  // holds the group as its field `field` ("_hologramGroups[1]") and writes one error line per missing root.
  void SetMeshRenderers(const engine::Attachment& owner, std::string_view field);
  // The group's own list, collected first when it is empty; an error line of `owner` while it stays empty.
  const Renderers& GetAllMeshRenderers(const engine::Attachment& owner, std::string_view field);
};

}  // namespace interaction
