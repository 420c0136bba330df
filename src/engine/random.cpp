#include "engine/random.hpp"

namespace engine {

float Random::Range(float min, float max) {
  const float unit = static_cast<float>(generator_() >> 8) * (1.0f / 16777216.0f);
  return min + (max - min) * unit;
}

float Random::RangeClosed(float min, float max) {
  constexpr std::uint32_t kTop = (1u << 24) - 1;
  const std::uint32_t bits = generator_() >> 8;
  // The top draw is max itself: min + (max - min) could round to a neighbour of it.
  if (bits == kTop) return max;
  return min + (max - min) * (static_cast<float>(bits) / static_cast<float>(kTop));
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  const auto span = static_cast<std::uint32_t>(max - min);
  return min + static_cast<int>(generator_() % span);
}

}  // namespace engine
