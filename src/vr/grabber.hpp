#pragma once

#include "engine/attachment.hpp"
#include "engine/handle.hpp"
#include "vr/hand.hpp"

namespace vr {

class Grabbable;

// The grabbing part of one hand, on the hand bone. Disabling it releases what it holds (with events) and
// stops the hand grabbing until it is enabled again.
class Grabber final : public engine::Attachment {
 public:
  explicit Grabber(HandSide side = HandSide::Right) : side(side) {}

  HandSide side;
  float grabRadius = 0.15f;  // how far from the hand a grab point may be

  Grabbable* held() const;
  // Requests for the next avatar stage (set by the player driver); a null target takes the nearest.
  void RequestGrab(Grabbable* target);
  void RequestRelease() { releaseRequested_ = true; }

 protected:
  void OnDisable() override;

 private:
  friend class GrabManager;
  engine::Handle<Grabbable> held_;
  engine::Handle<Grabbable> grabTarget_;
  bool grabRequested_ = false;
  bool releaseRequested_ = false;
};

}  // namespace vr
