/*
 * Finds the joint's own body afresh on every call and tests whether both ends still exist.
 */
#include "engine/ragdoll_joint.hpp"

#include "engine/physics.hpp"
#include "engine/scene_object.hpp"

namespace engine {

RigidBody* RagdollJoint::body() const { return object().Get<RigidBody>(); }

bool RagdollJoint::IsLinked() const { return body() != nullptr && (toWorld() || !connectedBody.Missing()); }

}  // namespace engine
