/*
 * Evaluates keyed curves as cubic Hermite segments; the constructor sorts the keys by time, which
 * the binary search in Evaluate relies on.
 */
#include "engine/animation_curve.hpp"

#include <algorithm>

namespace engine {

AnimationCurve::AnimationCurve(std::initializer_list<Key> keys) : keys_(keys) {
  std::stable_sort(keys_.begin(), keys_.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  // Two equal times would divide by zero, so the slope is then 0.
  const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
  return {{t0, v0, slope, slope}, {t1, v1, slope, slope}};
}

AnimationCurve AnimationCurve::Constant(float value) { return {{0.0f, value, 0.0f, 0.0f}}; }

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0.0f;
  if (time <= keys_.front().time) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  // The first key after `time`; the segment runs from the one before it.
  const auto next =
      std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Key& k) { return t < k.time; });
  // The two early returns above keep both accesses in range: a number that passes them has a key
  // at or before it and one after it.
  const Key& a = *(next - 1);
  const Key& b = *next;
  const float span = b.time - a.time;
  if (span <= 0.0f) return b.value;
  const float s = (time - a.time) / span;
  const float s2 = s * s;
  const float s3 = s2 * s;
  // Tangents are slopes per unit of time, so the span scales them to s. From (0, 0) to (2, 4) with
  // slopes 2, time 1 gives s = 0.5 and 0.5 + 2 - 0.5 = 2.
  return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * span * a.outTangent +
         (-2 * s3 + 3 * s2) * b.value + (s3 - s2) * span * b.inTangent;
}

}  // namespace engine
