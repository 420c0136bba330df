/*
 * Connects an attachment with its surroundings: scene, engine, log and clock are all reached
 * through the owning object, so object_ must be set before any of them is used. Errors are written
 * once per text and attachment. SetEnabled stores the flag and leaves the callbacks to EnableIfDue
 * and DisableIfLive, which check the live_ flag they share.
 */
#include "engine/attachment.hpp"

#include <algorithm>

#include "engine/engine.hpp"
#include "engine/scene.hpp"
#include "engine/scene_object.hpp"

namespace engine {

Scene& Attachment::scene() const { return object_->scene(); }
Engine& Attachment::engine() const { return object_->scene().engine(); }

DevLog& Attachment::log() const { return engine().log(); }
std::int64_t Attachment::timeMicros() const { return engine().timeMicros(); }
std::int64_t Attachment::deltaMicros() const { return engine().deltaMicros(); }
std::uint64_t Attachment::frameCount() const { return engine().frameCount(); }

void Attachment::ReportMissing(std::string_view field) const {
  ReportOnce(std::string(field) + " is not set");
}

void Attachment::ReportOnce(std::string_view what) const {
  if (std::find(reported_.begin(), reported_.end(), what) != reported_.end()) return;
  reported_.emplace_back(what);
  log().Error(ErrorOwner() + ": " + std::string(what));
}

std::string Attachment::ErrorOwner() const { return "'" + object_->name() + "'"; }
std::string Attachment::NamedOwner(std::string_view kind) const {
  return std::string(kind) + " '" + object_->name() + "'";
}

void Attachment::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // While the scene is being built only the flag changes; no callback runs from here.
  if (object_->scene().building()) return;
  if (enabled) {
    EnableIfDue();
  } else {
    DisableIfLive();
  }
}

void Attachment::EnableIfDue() {
  if (live_ || !created_ || !IsActiveAndEnabled()) return;
  // Set before the callback, so that an OnEnable which disables its own attachment finds it live
  // and gets its OnDisable.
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
