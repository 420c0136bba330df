#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace engine {

// A list that holds its first N entries in itself and only the rest on the heap: a routine's list of a few
// objects lives in the routine's pooled frame, so gathering it allocates nothing.
template <class T, std::size_t N>
class InlineList {
 public:
  void push_back(const T& value) {
    if (size_ < N)
      inline_[size_] = value;
    else
      spill_.push_back(value);
    ++size_;
  }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const T& operator[](std::size_t i) const { return i < N ? inline_[i] : spill_[i - N]; }

  class Iterator {
   public:
    Iterator(const InlineList* list, std::size_t i) : list_(list), i_(i) {}
    const T& operator*() const { return (*list_)[i_]; }
    Iterator& operator++() {
      ++i_;
      return *this;
    }
    bool operator==(const Iterator& other) const { return i_ == other.i_; }

   private:
    const InlineList* list_;
    std::size_t i_;
  };
  Iterator begin() const { return {this, 0}; }
  Iterator end() const { return {this, size_}; }

 private:
  std::array<T, N> inline_{};
  std::vector<T> spill_;
  std::size_t size_ = 0;
};

}  // namespace engine
