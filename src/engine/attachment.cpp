#include "engine/attachment.hpp"

#include "engine/scene.hpp"
#include "engine/scene_object.hpp"

namespace engine {

Scene& Attachment::scene() const { return object_->scene(); }
Engine& Attachment::engine() const { return object_->scene().engine(); }

bool Attachment::IsActiveAndEnabled() const {
  return enabled_ && !destroyRequested_ && object_->activeInHierarchy() && !object_->IsBeingDestroyed();
}

void Attachment::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (object_->scene().building()) return;
  if (enabled) {
    EnableIfDue();
  } else {
    DisableIfLive();
  }
}

void Attachment::EnableIfDue() {
  if (live_ || !created_ || !IsActiveAndEnabled()) return;
  live_ = true;
  ++enableCount_;
  OnEnable();
}

void Attachment::DisableIfLive() {
  if (!live_) return;
  live_ = false;
  OnDisable();
}

}  // namespace engine
