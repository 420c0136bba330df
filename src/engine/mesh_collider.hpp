#pragma once

#include "engine/attachment.hpp"
#include "engine/mesh.hpp"

namespace engine {

// A collider shaped like a mesh. It stays out of the physics world (no contacts); code reads it and switches
// it off through its enabled flag.
class MeshCollider final : public Attachment {
 public:
  const Mesh* sharedMesh = nullptr;
};

}  // namespace engine
