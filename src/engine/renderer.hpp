#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/attachment.hpp"
#include "engine/camera.hpp"
#include "engine/material.hpp"
#include "engine/property_block.hpp"

namespace engine {

struct Mesh;

// Draws its object with a list of materials. Entries are shared materials until code asks for the
// renderer's own materials: then each shared entry is replaced by a copy owned by this renderer.
class Renderer : public Attachment {
 public:
  glm::vec3 boundsCenter{0.0f};  // local
  glm::vec3 boundsSize{1.0f};    // local
  int sortingOrder = 0;

  size_t materialCount() const { return materials_.size(); }
  // The material at index i as it stands (shared or this renderer's copy), or nullptr.
  Material* sharedMaterial(size_t i = 0) const { return i < materials_.size() ? materials_[i] : nullptr; }
  const std::vector<Material*>& sharedMaterials() const { return materials_; }
  void SetSharedMaterials(std::vector<Material*> materials);
  // Puts `material` as the first material (the list grows to one entry if empty).
  void SetMaterial(Material* material);
  // This renderer's own copy of material i, made on first access.
  Material* InstanceMaterial(size_t i);
  // The same for a script that needs slot i: an empty slot, or one past the list, gives nullptr and writes
  // one error line "<owner>: <field> '<object>' has no material in slot <i>", once per slot of this renderer.
  Material* NeedInstanceMaterial(size_t i, std::string_view owner, std::string_view field);
  // This renderer's own copies of all materials (made on first access), as a list to edit and assign back.
  std::vector<Material*> Materials();
  // Assigns a list back; own copies no longer on the list are freed.
  void SetMaterials(std::vector<Material*> materials) { SetSharedMaterials(std::move(materials)); }
  size_t copyCount() const { return copies_.size(); }
  // Replaces the property overrides as a whole (the renderer keeps a copy of `block`).
  void SetPropertyBlock(const PropertyBlock& block) { propertyBlock_ = block; }
  const PropertyBlock& propertyBlock() const { return propertyBlock_; }

  // World-space axis-aligned box around the object's local bounds; kept until the object's pose stamp (up
  // the chain) or the bounds fields change.
  Bounds WorldBounds() const;

 private:
  struct BoundsKey {
    std::uint64_t poseStamp = 0;
    glm::vec3 center{0.0f}, size{0.0f};
    bool operator==(const BoundsKey&) const = default;
  };
  Bounds ComputeWorldBounds() const;
  mutable std::optional<BoundsKey> boundsKey_;
  mutable Bounds bounds_{};

  bool Owns(const Material* m) const;
  void DropUnusedCopies();

  std::vector<Material*> materials_;
  std::vector<std::unique_ptr<Material>> copies_;
  std::vector<size_t> reportedEmptySlots_;
  PropertyBlock propertyBlock_;
};

// Draws a mesh. A lookup of mesh renderers finds neither skinned nor line renderers.
class MeshRenderer final : public Renderer {};

// Draws a mesh deformed by a bone chain.
class SkinnedMeshRenderer final : public Renderer {
 public:
  const Mesh* sharedMesh = nullptr;  // owned by whoever built the scene
};

// A line drawn through world points with a colour gradient's two ends.
class LineRenderer final : public Renderer {
 public:
  std::vector<glm::vec3> points;
  glm::vec4 startColor{1.0f};
  glm::vec4 endColor{1.0f};
};

}  // namespace engine
