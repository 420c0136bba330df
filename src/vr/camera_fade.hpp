#pragma once

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>

#include "engine/attachment.hpp"

namespace vr {

struct FadeRequest {
  float fadeOutTime = 0.0f;  // seconds to reach the colour
  float fadeInTime = 0.0f;   // seconds back to clear
  glm::vec4 color{0.0f, 0.0f, 0.0f, 1.0f};
  std::function<void()> onFadedOut;
  std::function<void()> onFadedIn;
};

// A full-view colour overlay. A request fades from the current overlay to its colour, then back to clear;
// a new request replaces the running one from that moment on. Advanced in the avatar stage (LocalAvatar).
class CameraFade final : public engine::Attachment {
 public:
  void Request(FadeRequest request);
  glm::vec4 overlay() const { return overlay_; }
  bool busy() const { return phase_ != Phase::Idle; }

 private:
  friend class LocalAvatar;
  enum class Phase { Idle, Out, In };
  void Advance();

  FadeRequest request_;
  Phase phase_ = Phase::Idle;
  std::int64_t phaseStartMicros_ = 0;
  glm::vec4 from_{0.0f};
  glm::vec4 overlay_{0.0f};
};

}  // namespace vr
