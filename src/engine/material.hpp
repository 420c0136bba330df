#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <map>
#include <string>
#include <string_view>

namespace engine {

// A material: a name and named colour properties ("_BaseColor", "_EmissionColor", ...). Shared materials are
// owned by the scene (Scene builders keep them in a MaterialLibrary); per-renderer copies by their renderer.
class Material {
 public:
  explicit Material(std::string name) : name_(std::move(name)) {}

  // Changes with every property set and with Copy: a material that still shows a stamp seen earlier still
  // holds the properties it held then (a plain copy keeps the stamp with the properties).
  std::uint64_t stamp() const { return stamp_; }

  const std::string& name() const { return name_; }
  // The material this one was copied from (itself for an original).
  const Material& origin() const { return origin_ != nullptr ? *origin_ : *this; }
  bool IsOrCopies(const Material* other) const { return other != nullptr && &origin() == &other->origin(); }

  // Property names are looked up as views: setting or reading a known property builds no string.
  void SetColor(std::string_view property, const glm::vec4& color) { Set(colors_, property, color); }
  glm::vec4 GetColor(std::string_view property) const;
  bool HasColor(std::string_view property) const { return colors_.find(property) != colors_.end(); }
  // The main colour ("_BaseColor").
  glm::vec4 color() const { return GetColor("_BaseColor"); }
  void SetMainColor(const glm::vec4& c) { SetColor("_BaseColor", c); }
  void SetFloat(std::string_view property, float value) { Set(floats_, property, value); }
  float GetFloat(std::string_view property) const;

  // A copy named "<name> (Instance)" that remembers its origin.
  Material Copy() const;

 private:
  static inline std::uint64_t lastStamp_ = 0;  // engine bookkeeping
  std::string name_;
  const Material* origin_ = nullptr;
  std::uint64_t stamp_ = ++lastStamp_;
  template <class Map, class Value>
  void Set(Map& map, std::string_view property, const Value& value) {
    stamp_ = ++lastStamp_;
    if (auto it = map.find(property); it != map.end()) {
      it->second = value;
    } else {
      map.emplace(std::string(property), value);
    }
  }

  std::map<std::string, glm::vec4, std::less<>> colors_;
  std::map<std::string, float, std::less<>> floats_;
};

}  // namespace engine
