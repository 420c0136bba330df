#pragma once

#include "engine/attachment.hpp"
#include "engine/handle.hpp"

namespace vr {

class Grabber;

// A finger tip: a small collider on a hand that presses push buttons; its grabber tells the hand.
class FingerTip final : public engine::Attachment {
 public:
  engine::Handle<Grabber> grabber;

  std::string ErrorOwner() const override { return NamedOwner("FingerTip"); }
};

}  // namespace vr
