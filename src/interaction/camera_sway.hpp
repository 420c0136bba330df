#pragma once

#include "engine/handle.hpp"
#include "engine/scene_object.hpp"
#include "engine/script.hpp"

namespace interaction {

// Keeps its object turned the same way as the main camera, every frame.
class CameraSway final : public engine::Script {
 public:
  std::string ErrorOwner() const override { return NamedOwner("CameraSway"); }

 protected:
  // See the lifecycle block in engine/script.hpp.
  void OnStart() override;
  void OnFrame() override;

 private:
  engine::Handle<engine::SceneObject> mainCamera;  // looked up once, at start
};

}  // namespace interaction
