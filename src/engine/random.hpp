#pragma once

#include <cstdint>
#include <random>

namespace engine {

// The engine's one source of random numbers: seeded, so a run can be replayed.
class Random {
 public:
  explicit Random(std::uint32_t seed = 1) : generator_(seed) {}
  void Seed(std::uint32_t seed) { generator_.seed(seed); }
  // Uniform in [min, max), from 24 random bits (the same on every platform).
  float Range(float min, float max);
  // Uniform in [min, max], both ends possible, from the same 24 random bits.
  float RangeClosed(float min, float max);
  // Uniform integer in [min, max).
  int Range(int min, int max);

 private:
  std::mt19937 generator_;
};

}  // namespace engine
