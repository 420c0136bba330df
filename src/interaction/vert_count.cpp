#include "interaction/vert_count.hpp"

#include <string>

#include "engine/mesh.hpp"
#include "engine/mesh_collider.hpp"
#include "engine/renderer.hpp"

namespace interaction {

void VertCount::OnStart() {
  Count(object());
  log().Info("VERT COUNT: " + std::to_string(vertCount));
}

// Depth first, parent before children; inactive objects and what lies below them are skipped.
void VertCount::Count(engine::SceneObject& o) {
  VertCounter record{&o, 0};
  if (const auto* holder = o.Get<engine::MeshHolder>(); holder != nullptr && holder->mesh != nullptr) {
    record.vertCount = holder->mesh->vertexCount;
    vertCount += record.vertCount;
  }
  // An object with both keeps the skinned renderer's count in its record; the total has both.
  if (const auto* skinned = o.Get<engine::SkinnedMeshRenderer>();
      skinned != nullptr && skinned->sharedMesh != nullptr) {
    record.vertCount = skinned->sharedMesh->vertexCount;
    vertCount += record.vertCount;
  }
  if (disableCollider) {
    if (auto* collider = o.Get<engine::MeshCollider>()) collider->SetEnabled(false);
  }
  components.push_back(record);
  for (size_t i = 0; i < o.childCount(); ++i) {
    if (engine::SceneObject* c = o.child(i); c->activeSelf()) Count(*c);
  }
}

}  // namespace interaction
