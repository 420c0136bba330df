#include "vr/camera_fade.hpp"

#include <algorithm>

#include "engine/engine.hpp"

namespace vr {

void CameraFade::OnCreate() {
  scene().RegisterStage(engine::Stage::AvatarUpdate, *this, [this] { Advance(engine().deltaTime()); });
}

void CameraFade::Request(FadeRequest request) {
  request_ = std::move(request);
  from_ = overlay_;
  elapsed_ = 0.0f;
  phase_ = Phase::Out;
}

void CameraFade::Advance(float dt) {
  if (phase_ == Phase::Idle) return;
  elapsed_ += dt;
  if (phase_ == Phase::Out) {
    if (elapsed_ < request_.fadeOutTime) {
      overlay_ = glm::mix(from_, request_.color, elapsed_ / request_.fadeOutTime);
      return;
    }
    overlay_ = request_.color;
    elapsed_ = 0.0f;
    phase_ = Phase::In;
    auto callback = request_.onFadedOut;  // the callback may place a new request
    if (callback) callback();
    return;
  }
  const glm::vec4 clear(request_.color.x, request_.color.y, request_.color.z, 0.0f);
  if (elapsed_ < request_.fadeInTime) {
    overlay_ = glm::mix(request_.color, clear, elapsed_ / request_.fadeInTime);
    return;
  }
  overlay_ = clear;
  phase_ = Phase::Idle;
  auto callback = request_.onFadedIn;
  if (callback) callback();
}

}  // namespace vr
