#pragma once

#include <cstdint>

namespace engine {

// Seconds of play time as the engine's whole microseconds, rounded half away from zero, so that waits like
// 0.35 s are exact.
constexpr std::int64_t SecondsToMicros(double seconds) {
  return static_cast<std::int64_t>(seconds * 1e6 + (seconds >= 0 ? 0.5 : -0.5));
}

}  // namespace engine
