#pragma once

#include <glm/glm.hpp>
#include <map>
#include <string>

namespace engine {

// A material: a name and named colour properties ("_BaseColor", "_EmissionColor", ...). Shared materials are
// owned by the scene (Scene builders keep them in a MaterialLibrary); per-renderer copies by their renderer.
class Material {
 public:
  explicit Material(std::string name) : name_(std::move(name)) {}

  const std::string& name() const { return name_; }
  // The material this one was copied from (itself for an original).
  const Material& origin() const { return origin_ != nullptr ? *origin_ : *this; }
  bool IsOrCopies(const Material* other) const { return other != nullptr && &origin() == &other->origin(); }

  void SetColor(const std::string& property, const glm::vec4& color) { colors_[property] = color; }
  glm::vec4 GetColor(const std::string& property) const;
  bool HasColor(const std::string& property) const { return colors_.count(property) > 0; }
  // The main colour ("_BaseColor").
  glm::vec4 color() const { return GetColor("_BaseColor"); }
  void SetMainColor(const glm::vec4& c) { SetColor("_BaseColor", c); }
  void SetFloat(const std::string& property, float value) { floats_[property] = value; }
  float GetFloat(const std::string& property) const;

  // A copy named "<name> (Instance)" that remembers its origin.
  Material Copy() const;

 private:
  std::string name_;
  const Material* origin_ = nullptr;
  std::map<std::string, glm::vec4> colors_;
  std::map<std::string, float> floats_;
};

}  // namespace engine
