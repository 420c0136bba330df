#pragma once

#include <map>
#include <optional>
#include <string>

namespace engine {

// Per-renderer overrides of material properties (named floats), set on a renderer as a whole: the renderer
// keeps its own copy, so one block can be set on many renderers and changed afterwards without touching
// them, and no material is copied.
class PropertyBlock {
 public:
  void SetFloat(const std::string& property, float value) { floats_[property] = value; }
  // The override of `property`, if the block has one.
  std::optional<float> GetFloat(const std::string& property) const;
  bool empty() const { return floats_.empty(); }
  void Clear() { floats_.clear(); }

 private:
  std::map<std::string, float> floats_;
};

}  // namespace engine
