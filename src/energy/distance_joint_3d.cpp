#include "energy/distance_joint_3d.hpp"

#include "engine/scene.hpp"

namespace energy {

DistanceJoint3D::Motion DistanceJoint3D::Step(const glm::vec3& p, const glm::vec3& v, const glm::vec3& q,
                                              float distance, const glm::vec3& gravity, float spring,
                                              float damper, float stepTime) {
  const glm::vec3 c = p - q;
  const float length = glm::length(c);
  const glm::vec3 n = length > 0.00001f ? c / length : glm::vec3(0.0f);
  Motion out;
  out.position = p + (distance - length) * n;  // exactly `distance` from q, on the line through p
  // The gravity pull is added once per step, without a time factor; the body's own gravity stays on too.
  const glm::vec3 w = c + v + gravity * spring;
  const float lengthSquared = glm::dot(c, c);
  const glm::vec3 r =
      lengthSquared < kProjectionEpsilon ? glm::vec3(0.0f) : c * glm::dot(c, w) / lengthSquared;
  out.velocity = (w - r) / (1.0f + damper * stepTime);
  return out;
}

void DistanceJoint3D::OnCreate() { Rigidbody = object().Get<engine::RigidBody>(); }

void DistanceJoint3D::OnStart() {
  const engine::SceneObject* connected = ConnectedRigidbody.Get();
  if (DetermineDistanceOnStart && connected != nullptr)
    Distance = glm::distance(object().position(), connected->position());
}

void DistanceJoint3D::OnPhysicsStep() {
  engine::RigidBody* body = Rigidbody.Get();
  const engine::SceneObject* connected = ConnectedRigidbody.Get();
  // A joint whose bone is gone does nothing.
  if (body == nullptr || connected == nullptr) return;
  const Motion m = Step(object().position(), body->velocity, connected->position(), Distance,
                        scene().physics().gravity, Spring, Damper, physicsStep());
  object().SetPosition(m.position);
  body->velocity = m.velocity;
}

}  // namespace energy
