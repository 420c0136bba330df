#pragma once

#include "engine/handle.hpp"
#include "engine/physics.hpp"
#include "engine/process_wide.hpp"
#include "engine/script.hpp"

namespace vr {
class AvatarController;
}

namespace interaction {

// A pointing zone for both hands: a hand bone inside the box points, one outside shows "Default". Writes both
// hands' poses every frame, so it decides them in frames where it updates after the push buttons.
class ButtonPointer final : public engine::Script {
 public:
  std::string ErrorOwner() const override { return NamedOwner("ButtonPointer"); }

  engine::Handle<engine::BoxCollider> handPosValid;  // the zone

  // The hand bone is inside the zone; written every frame.
  static inline bool rightHandPointing = false;
  static inline bool leftHandPointing = false;
  static inline const engine::ProcessWide processWide_{
      "ButtonPointer",
      {{"rightHandPointing", rightHandPointing, engine::RunReset::Keeps},
       {"leftHandPointing", leftHandPointing, engine::RunReset::Keeps}}};

 protected:
  // See the lifecycle block in engine/script.hpp.
  void OnStart() override;
  void OnFrame() override;

 private:
  engine::Handle<vr::AvatarController> avatarController;
};

}  // namespace interaction
