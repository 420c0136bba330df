#include "engine/random.hpp"

namespace engine {

float Random::Range(float min, float max) {
  const float unit = static_cast<float>(generator_() >> 8) * (1.0f / 16777216.0f);
  return min + (max - min) * unit;
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  const auto span = static_cast<std::uint32_t>(max - min);
  return min + static_cast<int>(generator_() % span);
}

}  // namespace engine
