#pragma once

#include <cassert>
#include <cstdint>
#include <vector>

namespace engine {

// Base of everything a weak handle can point at (scene objects and attachments). Each live instance owns a
// slot in a process-wide table; destroying it bumps the slot's generation, so old handles read as missing.
class Tracked {
 public:
  Tracked();
  virtual ~Tracked();
  Tracked(const Tracked&) = delete;
  Tracked& operator=(const Tracked&) = delete;

  std::uint32_t slot() const { return slot_; }
  std::uint32_t generation() const { return generation_; }

  // Resolves a (slot, generation) pair; nullptr when that instance is gone. Inline: every handle access
  // comes through here.
  static Tracked* Resolve(std::uint32_t slot, std::uint32_t generation) {
    if (slot >= table_.size()) return nullptr;
    const Entry& e = table_[slot];
    return e.generation == generation ? e.instance : nullptr;
  }

 private:
  struct Entry {
    Tracked* instance = nullptr;
    std::uint32_t generation = 0;
  };
  // Constant-initialised (an empty vector), so they exist before any instance and outlive every one.
  static inline std::vector<Entry> table_;              // engine bookkeeping
  static inline std::vector<std::uint32_t> freeSlots_;  // engine bookkeeping

  std::uint32_t slot_ = 0;
  std::uint32_t generation_ = 0;
};

// A weak reference with a generation. Missing() is true once the target is destroyed or when never set.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(T* target) {  // NOLINT(google-explicit-constructor): handles stand in for plain references
    if (target != nullptr) {
      const Tracked* t = target;
      slot_ = t->slot();
      generation_ = t->generation();
    }
  }

  T* Get() const {
    if (generation_ == 0) return nullptr;
    return static_cast<T*>(Tracked::Resolve(slot_, generation_));
  }
  bool Missing() const { return Get() == nullptr; }
  explicit operator bool() const { return !Missing(); }
  T* operator->() const {
    T* t = Get();
    assert(t != nullptr && "dereferenced a missing handle: test Missing() first");
    return t;
  }
  T& operator*() const { return *operator->(); }
  bool operator==(const Handle& other) const = default;
  void Reset() { *this = Handle(); }

 private:
  std::uint32_t slot_ = 0;
  std::uint32_t generation_ = 0;
};

}  // namespace engine
