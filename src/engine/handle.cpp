#include "engine/handle.hpp"

namespace engine {

std::vector<Tracked::Entry>& Tracked::Table() {
  static std::vector<Entry> table;
  return table;
}

std::vector<std::uint32_t>& Tracked::FreeSlots() {
  static std::vector<std::uint32_t> free;
  return free;
}

Tracked::Tracked() {
  auto& table = Table();
  auto& free = FreeSlots();
  if (free.empty()) {
    slot_ = static_cast<std::uint32_t>(table.size());
    table.push_back({});
  } else {
    slot_ = free.back();
    free.pop_back();
  }
  Entry& e = table[slot_];
  e.instance = this;
  e.generation += 1;
  generation_ = e.generation;
}

Tracked::~Tracked() {
  Entry& e = Table()[slot_];
  e.instance = nullptr;
  e.generation += 1;  // every handle to this instance now reads as missing
  FreeSlots().push_back(slot_);
}

Tracked* Tracked::Resolve(std::uint32_t slot, std::uint32_t generation) {
  const auto& table = Table();
  if (slot >= table.size()) return nullptr;
  const Entry& e = table[slot];
  return e.generation == generation ? e.instance : nullptr;
}

}  // namespace engine
