#pragma once

#include <utility>
#include <vector>

#include "engine/dev_log.hpp"
#include "engine/handle.hpp"

namespace energy {

// Scene references a script needs but may lack: each problem is written to the developer log once, as
// "<owner>: <field> <problem>", and the part that needs the reference is skipped.
class MissingReferences {
 public:
  explicit MissingReferences(const char* owner) : owner_(owner) {}

  // `field` and `problem` are compared by content; the line is written the first time only.
  void Report(engine::DevLog& log, const char* field, const char* problem = "is not set");

  template <class T>
  T* Need(engine::DevLog& log, const engine::Handle<T>& handle, const char* field) {
    return Need(log, handle.Get(), field);
  }
  template <class T>
  T* Need(engine::DevLog& log, T* target, const char* field) {
    if (target == nullptr) Report(log, field);
    return target;
  }

 private:
  const char* owner_;
  std::vector<std::pair<const char*, const char*>> reported_;
};

}  // namespace energy
