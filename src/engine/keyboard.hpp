#pragma once

#include <set>

namespace engine {

enum class Key { UpArrow, DownArrow };

// Key-down queries: true only in the frame in which the key went down (set by the input stage).
class Keyboard {
 public:
  bool GetKeyDown(Key key) const { return down_.count(key) > 0; }
  void Press(Key key) { down_.insert(key); }
  void ClearFrame() { down_.clear(); }

 private:
  std::set<Key> down_;
};

}  // namespace engine
