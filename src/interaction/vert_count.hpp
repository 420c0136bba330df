#pragma once

#include <vector>

#include "engine/handle.hpp"
#include "engine/scene_object.hpp"
#include "engine/script.hpp"

namespace interaction {

// One counted object and its vertex count.
struct VertCounter {
  engine::Handle<engine::SceneObject> obj;
  int vertCount = 0;
};

// A debug aid: at start counts the mesh vertices on its object and every active object below it, keeps one
// record per object, optionally switches their mesh colliders off, and logs the total.
class VertCount final : public engine::Script {
 public:
  bool disableCollider = false;  // also switch off mesh colliders while counting
  int vertCount = 0;             // total
  std::vector<VertCounter> components;

 protected:
  // See the lifecycle block in engine/script.hpp.
  void OnStart() override;

 private:
  void Count(engine::SceneObject& o);
};

}  // namespace interaction
