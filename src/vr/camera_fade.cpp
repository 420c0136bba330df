#include "vr/camera_fade.hpp"

#include <algorithm>

namespace vr {

void CameraFade::Request(FadeRequest request) {
  request_ = std::move(request);
  from_ = overlay_;
  phaseStartMicros_ = timeMicros();
  phase_ = Phase::Out;
}

void CameraFade::Advance() {
  if (phase_ == Phase::Idle) return;
  // Elapsed time from the integer clock, so a fade ends in exactly the frame its time is reached.
  const float elapsed = static_cast<float>(timeMicros() - phaseStartMicros_) * 1e-6f;
  if (phase_ == Phase::Out) {
    if (elapsed < request_.fadeOutTime) {
      overlay_ = glm::mix(from_, request_.color, elapsed / request_.fadeOutTime);
      return;
    }
    overlay_ = request_.color;
    phaseStartMicros_ = timeMicros();
    phase_ = Phase::In;
    auto callback = request_.onFadedOut;  // the callback may place a new request
    if (callback) callback();
    return;
  }
  const glm::vec4 clear(request_.color.x, request_.color.y, request_.color.z, 0.0f);
  if (elapsed < request_.fadeInTime) {
    overlay_ = glm::mix(request_.color, clear, elapsed / request_.fadeInTime);
    return;
  }
  overlay_ = clear;
  phase_ = Phase::Idle;
  auto callback = request_.onFadedIn;
  if (callback) callback();
}

}  // namespace vr
