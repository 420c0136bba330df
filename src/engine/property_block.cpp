/*
 * Looks up overrides by name; a stored 0 stays distinct from no override.
 */
#include "engine/property_block.hpp"

namespace engine {

std::optional<float> PropertyBlock::GetFloat(const std::string& property) const {
  auto it = floats_.find(property);
  if (it == floats_.end()) return std::nullopt;
  return it->second;
}

}  // namespace engine
