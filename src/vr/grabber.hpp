#pragma once

#include <vector>

#include "engine/attachment.hpp"
#include "engine/handle.hpp"
#include "vr/hand.hpp"

namespace vr {

class Grabbable;
class GrabManager;

// The grabbing part of one hand, on the hand bone. Disabling it releases what it holds (with events) and
// stops the hand grabbing until it is enabled again.
class Grabber final : public engine::Attachment {
 public:
  // Room for a frame's few requests is made with the grabber, so making them allocates nothing.
  explicit Grabber(HandSide side = HandSide::Right) : side(side) { requests_.reserve(4); }

  HandSide side;
  float grabRadius = 0.15f;  // how far from the hand a grab point may be

  Grabbable* held() const;
  // The grab manager that carried out the grab of what it holds (nullptr while it holds nothing).
  GrabManager* manager() const;
  // Requests for the next avatar stage (set by the player driver), carried out in the order made; a null
  // target takes the nearest.
  void RequestGrab(Grabbable* target);
  void RequestRelease();

 protected:
  void OnDisable() override;

 private:
  friend class GrabManager;
  struct Request {
    bool grab = false;
    bool nearest = false;
    engine::Handle<Grabbable> target;
  };
  engine::Handle<Grabbable> held_;
  engine::Handle<GrabManager> manager_;
  std::vector<Request> requests_;
};

}  // namespace vr
