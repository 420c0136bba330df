#pragma once

#include "engine/handle.hpp"
#include "engine/script.hpp"

namespace vr {
class Grabber;
}

namespace interaction {

// Turns its object about the vertical axis only, to face a hand's grabber.
class MoveGrab final : public engine::Script {
 public:
  std::string ErrorOwner() const override { return NamedOwner("MoveGrab"); }

  engine::Handle<vr::Grabber> handPos;  // the grabber to face

 protected:
  // See the lifecycle block in engine/script.hpp.
  void OnFrame() override;
};

}  // namespace interaction
