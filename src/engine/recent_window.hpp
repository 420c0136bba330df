#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

namespace engine {

// The last `capacity` entries of a record that would otherwise grow for the life of the process, and a
// count of the older ones it dropped. A new entry is filled in place in its slot (`Next`): once the window
// is full that is the oldest entry's slot, so its storage (a string's buffer) is reused.
template <class T>
class RecentWindow {
 public:
  explicit RecentWindow(size_t capacity) : capacity_(capacity) { assert(capacity > 0); }

  // The slot for a new entry, to be overwritten field by field: a fresh one until the window is full, then
  // the oldest entry's.
  T& Next() {
    ++written_;
    if (slots_.size() < capacity_) return slots_.emplace_back();
    T& slot = slots_[oldest_];
    oldest_ = (oldest_ + 1) % capacity_;
    return slot;
  }

  // Makes the room of a full window at once, so that filling it allocates no more slots.
  void Reserve() { slots_.reserve(capacity_); }

  size_t size() const { return slots_.size(); }
  bool empty() const { return slots_.empty(); }
  size_t capacity() const { return capacity_; }
  // Entries written since the start, kept or not; their numbers run from 0.
  std::uint64_t written() const { return written_; }
  // Entries no longer kept (dropped by the window or cleared).
  std::uint64_t dropped() const { return written_ - slots_.size(); }

  // Entry i of the window, oldest first.
  const T& operator[](size_t i) const { return slots_[(oldest_ + i) % slots_.size()]; }
  const T& back() const { return (*this)[size() - 1]; }
  // The entry numbered `n`, or nullptr when it is not kept (any more).
  const T* Written(std::uint64_t n) const {
    if (n >= written_ || n < dropped()) return nullptr;
    return &(*this)[static_cast<size_t>(n - dropped())];
  }

  // Forgets every entry; the numbering goes on, so the cleared ones count as dropped.
  void Clear() {
    slots_.clear();
    oldest_ = 0;
  }

  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = const T*;
    using reference = const T&;

    Iterator() = default;
    Iterator(const RecentWindow* window, size_t i) : window_(window), i_(i) {}
    reference operator*() const { return (*window_)[i_]; }
    pointer operator->() const { return &(*window_)[i_]; }
    Iterator& operator++() {
      ++i_;
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++i_;
      return before;
    }
    bool operator==(const Iterator& other) const { return i_ == other.i_; }

   private:
    const RecentWindow* window_ = nullptr;
    size_t i_ = 0;
  };
  Iterator begin() const { return {this, 0}; }
  Iterator end() const { return {this, size()}; }

 private:
  size_t capacity_;
  std::vector<T> slots_;
  size_t oldest_ = 0;  // the slot of entry 0 once the window is full
  std::uint64_t written_ = 0;
};

}  // namespace engine
