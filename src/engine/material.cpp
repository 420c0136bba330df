/*
 * Reads a material's named colours and floats, giving zeros for a name never set, and makes
 * copies.
 */
#include "engine/material.hpp"

namespace engine {

glm::vec4 Material::GetColor(std::string_view property) const {
  auto it = colors_.find(property);
  return it != colors_.end() ? it->second : glm::vec4(0.0f);
}

float Material::GetFloat(std::string_view property) const {
  auto it = floats_.find(property);
  return it != floats_.end() ? it->second : 0.0f;
}

Material Material::Copy() const {
  Material m(name_ + " (Instance)");
  // A copy of a copy points straight at the first original, which must outlive it since only its
  // address is kept.
  m.origin_ = &origin();
  m.colors_ = colors_;
  m.floats_ = floats_;
  return m;
}

}  // namespace engine
