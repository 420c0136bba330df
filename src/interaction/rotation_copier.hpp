#pragma once

#include "engine/handle.hpp"
#include "engine/scene_object.hpp"
#include "engine/script.hpp"

namespace interaction {

// After animation, copies the chosen world Euler angles of another object onto its own.
class RotationCopier final : public engine::Script {
 public:
  std::string ErrorOwner() const override { return NamedOwner("RotationCopier"); }

  bool _copyX = false;
  bool _copyY = false;
  bool _copyZ = false;
  engine::Handle<engine::SceneObject> _copyTransform;  // the object whose angles are copied

 protected:
  // See the lifecycle block in engine/script.hpp.
  void OnLateFrame() override;
};

}  // namespace interaction
