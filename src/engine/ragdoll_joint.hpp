#pragma once

#include <glm/glm.hpp>

#include "engine/attachment.hpp"
#include "engine/handle.hpp"

namespace engine {

class RigidBody;

// A joint of a ragdoll: ties the rigid body on its own object to a connected body (none: to the world).
// It holds no state of its own beyond the link; code finds joints by type and destroys them.
class RagdollJoint final : public Attachment {
 public:
  Handle<RigidBody> connectedBody;
  glm::vec3 anchor{0.0f};  // local point of the joint on its own object

  // The rigid body on the joint's own object, or nullptr.
  RigidBody* body() const;
  // True while both ends are there: the own body, and the connected one unless it ties to the world.
  bool IsLinked() const;

 private:
  bool toWorld() const { return connectedBody == Handle<RigidBody>(); }
};

}  // namespace engine
