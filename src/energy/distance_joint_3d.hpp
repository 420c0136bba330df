#pragma once

#include <glm/glm.hpp>

#include "engine/handle.hpp"
#include "engine/physics.hpp"
#include "engine/scene_object.hpp"
#include "engine/script.hpp"

namespace energy {

// Holds its rigid body at `Distance` from a transform in every physics step, and keeps only the part of the
// velocity (plus a gravity pull) that runs across the line to that transform, damped.
class DistanceJoint3D : public engine::Script {
 public:
  // The smallest positive float: the projection below only guards against a division by zero.
  static constexpr float kProjectionEpsilon = 1.40129846e-45f;

  engine::Handle<engine::SceneObject> ConnectedRigidbody;  // a transform (a bone), not a rigid body
  bool DetermineDistanceOnStart = true;         // at start, take `Distance` from the present positions
  float Distance = 0.0f;                        // world units
  float Spring = 0.1f;                          // share of gravity added to the velocity in each step
  float Damper = 5.0f;                          // per second
  engine::Handle<engine::RigidBody> Rigidbody;  // on the joint's own object, taken at creation

  struct Motion {
    glm::vec3 position;
    glm::vec3 velocity;
  };
  // One step on plain values: body at `p` with velocity `v`, connected transform at `q`.
  static Motion Step(const glm::vec3& p, const glm::vec3& v, const glm::vec3& q, float distance,
                     const glm::vec3& gravity, float spring, float damper, float stepTime);

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnPhysicsStep() override;
};

}  // namespace energy
