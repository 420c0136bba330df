#pragma once

#include <initializer_list>
#include <vector>

namespace engine {

// A curve of keys (time, value, tangents) evaluated at a point of time, usually from 0 to 1. Between two keys
// it follows a cubic Hermite segment with the keys' tangents; before the first and after the last key it
// holds their values.
class AnimationCurve {
 public:
  struct Key {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;   // slope arriving at the key
    float outTangent = 0.0f;  // slope leaving the key
  };

  AnimationCurve() = default;
  // Keys in any order; they are sorted by time.
  AnimationCurve(std::initializer_list<Key> keys);
  // A straight line from (t0, v0) to (t1, v1).
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  static AnimationCurve Constant(float value);

  // 0 for a curve without keys.
  float Evaluate(float time) const;
  const std::vector<Key>& keys() const { return keys_; }

 private:
  std::vector<Key> keys_;
};

}  // namespace engine
