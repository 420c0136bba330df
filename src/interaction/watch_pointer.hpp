#pragma once

#include "engine/handle.hpp"
#include "engine/physics.hpp"
#include "engine/process_wide.hpp"
#include "engine/script.hpp"

namespace vr {
class AvatarController;
}

namespace interaction {

// A pointing zone for the right hand near the watch: the right hand bone inside the sphere points. It never
// restores "Default"; the push buttons and the box zone do.
class WatchPointer final : public engine::Script {
 public:
  std::string ErrorOwner() const override { return NamedOwner("WatchPointer"); }

  engine::Handle<engine::SphereCollider> handPosValid;  // the zone

  // Set the first time the right hand bone is inside the zone; never cleared during play.
  static inline bool rightHandPointing = false;
  static inline const engine::ProcessWide processWide_{
      "WatchPointer", {{"rightHandPointing", rightHandPointing, engine::RunReset::Keeps}}};

 protected:
  // See the lifecycle block in engine/script.hpp.
  void OnStart() override;
  void OnFrame() override;

 private:
  engine::Handle<vr::AvatarController> avatarController;
};

}  // namespace interaction
