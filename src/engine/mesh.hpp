#pragma once

#include <string>

#include "engine/attachment.hpp"

namespace engine {

// A mesh as far as code reads it: a name and its vertex count. Meshes are plain values owned by whoever
// built the scene; attachments hold `const Mesh*`.
struct Mesh {
  std::string name;
  int vertexCount = 0;
};

// Hands a plain mesh renderer on the same object its mesh.
class MeshHolder final : public Attachment {
 public:
  const Mesh* mesh = nullptr;
};

}  // namespace engine
