#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/handle.hpp"
#include "engine/process_wide.hpp"
#include "engine/scene_object.hpp"
#include "engine/script.hpp"

namespace energy {

// On the root bone of a rope: at creation it makes one physics node per bone below it (a rigid body with a
// sphere collider and a distance joint to the bone's parent bone), all under one process-wide container;
// every frame it poses the bones from their nodes.
class RopeRoot : public engine::Script {
 public:
  // Collision groups: nodes meet neither each other nor the bodies of the cable they hang from.
  static constexpr std::uint32_t kNodeGroup = 1u << 1;
  static constexpr std::uint32_t kCableGroup = 1u << 2;

  float RigidbodyMass = 1.0f;
  float ColliderRadius = 0.1f;  // world units
  float JointSpring = 0.1f;
  float JointDamper = 5.0f;
  glm::vec3 RotationOffset{0.0f};                               // degrees, applied after the node's rotation
  glm::vec3 PositionOffset{0.0f};                               // world units, added to the node's position
  std::vector<engine::Handle<engine::SceneObject>> CopySource;  // the nodes, in creation order
  std::vector<engine::Handle<engine::SceneObject>> CopyDestination;  // the bones, index-aligned
  // "RopeRigidbodyContainer": parent of every rope node; missing once its scene is gone.
  static inline engine::Handle<engine::SceneObject> RigidBodyContainer;
  static inline const engine::ProcessWide processWide_{
      "RopeRoot", {{"RigidBodyContainer", RigidBodyContainer, engine::RunReset::Keeps}}};

 protected:
  void OnCreate() override;
  void OnFrame() override;

 private:
  // Depth first, each bone before its children, children by index.
  void AddChildren(engine::SceneObject& parent);
};

}  // namespace energy
