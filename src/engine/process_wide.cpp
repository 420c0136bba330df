#include "engine/process_wide.hpp"

#include <algorithm>

namespace engine {

namespace {
std::uint64_t resetCount = 0;
}  // namespace

ProcessWide::ProcessWide(std::string_view owner, std::initializer_list<Value> values) {
  std::vector<Owner>& owners = Owners();
  // By name, so the walks do not depend on the order in which the program's files were linked.
  auto at = std::lower_bound(owners.begin(), owners.end(), owner,
                             [](const Owner& o, std::string_view name) { return o.name < name; });
  assert((at == owners.end() || at->name != owner) && "a class registers its process-wide values once");
  owners.insert(at, Owner{this, owner, values});
}

ProcessWide::~ProcessWide() {
  std::erase_if(Owners(), [this](const Owner& o) { return o.registration == this; });
}

void ProcessWide::ResetForTests() { Restore(true); }

void ProcessWide::ResetRun() { Restore(false); }

std::uint64_t ProcessWide::resets() { return resetCount; }

std::vector<std::string> ProcessWide::Names(RunReset kind) {
  std::vector<std::string> names;
  for (const Owner& o : Owners()) {
    for (const Value& v : o.values) {
      if (v.runReset == kind) names.push_back(std::string(o.name) + "." + std::string(v.name));
    }
  }
  return names;
}

// Plain assignments with nothing in between that could observe them: no owner is told.
void ProcessWide::Restore(bool all) {
  ++resetCount;
  for (const Owner& o : Owners()) {
    for (const Value& v : o.values) {
      if (all || v.runReset == RunReset::Clears) v.restore();
    }
  }
}

// Built by the first registration, so it outlives every registration (they are destroyed first).
std::vector<ProcessWide::Owner>& ProcessWide::Owners() {
  static std::vector<Owner> owners;
  return owners;
}

}  // namespace engine
