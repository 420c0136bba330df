/*
 * Keeps a renderer's material list, its private copies of shared materials and its cached world
 * box. The list holds raw pointers, some of them into copies_, so both setters end with a sweep
 * that frees the copies no longer listed. World bounds are computed again when the pose stamp or
 * the local box differs from the last key.
 */
#include "engine/renderer.hpp"

#include <algorithm>
#include <limits>

#include <fmt/format.h>

#include "engine/scene.hpp"
#include "engine/scene_object.hpp"

namespace engine {

void Renderer::SetMaterial(Material* material) {
  if (materials_.empty()) {
    materials_.push_back(material);
  } else {
    materials_[0] = material;
  }
  DropUnusedCopies();
}

void Renderer::SetSharedMaterials(std::vector<Material*> materials) {
  // Pointers that callers still hold to copies left off the new list dangle after this call.
  materials_ = std::move(materials);
  DropUnusedCopies();
}

void Renderer::DropUnusedCopies() {
  // A copy replaced on the list is unreachable through the renderer: keeping it would grow the list with
  // every "copy the list, change an entry, assign it back".
  std::erase_if(copies_, [this](const auto& c) {
    return std::find(materials_.begin(), materials_.end(), c.get()) == materials_.end();
  });
}

bool Renderer::Owns(const Material* m) const {
  return std::any_of(copies_.begin(), copies_.end(), [m](const auto& c) { return c.get() == m; });
}

Material* Renderer::InstanceMaterial(size_t i) {
  if (i >= materials_.size() || materials_[i] == nullptr) return nullptr;
  // An owned entry is returned as it is, so asking twice makes one copy; two slots naming the same
  // shared material get separate copies.
  if (!Owns(materials_[i])) {
    copies_.push_back(std::make_unique<Material>(materials_[i]->Copy()));
    materials_[i] = copies_.back().get();
    scene().CountMaterialCopy();
  }
  return materials_[i];
}

Material* Renderer::NeedInstanceMaterial(size_t i, std::string_view owner, std::string_view field) {
  if (Material* m = InstanceMaterial(i)) return m;
  if (std::find(reportedEmptySlots_.begin(), reportedEmptySlots_.end(), i) == reportedEmptySlots_.end()) {
    reportedEmptySlots_.push_back(i);
    log().Error(fmt::format("{}: {} '{}' has no material in slot {}", owner, field, object().name(), i));
  }
  return nullptr;
}

std::vector<Material*> Renderer::Materials() {
  for (size_t i = 0; i < materials_.size(); ++i) InstanceMaterial(i);
  return materials_;
}

Bounds Renderer::WorldBounds() const {
  const BoundsKey key{object().poseStampInHierarchy(), boundsCenter, boundsSize};
  // The key starts as an empty optional, which equals no key, so the first call computes.
  if (boundsKey_ != key) {
    bounds_ = ComputeWorldBounds();
    boundsKey_ = key;
  }
  return bounds_;
}

Bounds Renderer::ComputeWorldBounds() const {
  const glm::mat4& m = object().LocalToWorld();
  glm::vec3 lo(std::numeric_limits<float>::max());
  glm::vec3 hi(std::numeric_limits<float>::lowest());
  const glm::vec3 h = boundsSize * 0.5f;
  // The bits of i pick the signs: i = 5 (binary 101) gives +x, -y, +z.
  for (int i = 0; i < 8; ++i) {
    const glm::vec3 corner =
        boundsCenter + glm::vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
    const glm::vec3 w = glm::vec3(m * glm::vec4(corner, 1.0f));
    lo = glm::min(lo, w);
    hi = glm::max(hi, w);
  }
  return {lo, hi};
}

}  // namespace engine
