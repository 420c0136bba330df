#include "engine/handle.hpp"

namespace engine {

Tracked::Tracked() {
  if (freeSlots_.empty()) {
    slot_ = static_cast<std::uint32_t>(table_.size());
    table_.push_back({});
  } else {
    slot_ = freeSlots_.back();
    freeSlots_.pop_back();
  }
  Entry& e = table_[slot_];
  e.instance = this;
  e.generation += 1;
  generation_ = e.generation;
}

Tracked::~Tracked() {
  Entry& e = table_[slot_];
  e.instance = nullptr;
  e.generation += 1;  // every handle to this instance now reads as missing
  freeSlots_.push_back(slot_);
}

}  // namespace engine
