/*
 * Logs each pair of field and problem once per instance, using a linear search.
 */
#include "energy/missing_references.hpp"

#include <algorithm>
#include <cstring>
#include <string>

namespace energy {

void MissingReferences::Report(engine::DevLog& log, const char* field, const char* problem) {
  const bool reported = std::any_of(reported_.begin(), reported_.end(), [&](const auto& r) {
    return std::strcmp(r.first, field) == 0 && std::strcmp(r.second, problem) == 0;
  });
  if (reported) return;
  // Only the pointers are kept, so both strings must outlive this object, as literals do.
  reported_.emplace_back(field, problem);
  log.Error(std::string(owner_) + ": " + field + " " + problem);
}

}  // namespace energy
