#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/attachment.hpp"
#include "engine/handle.hpp"

namespace engine {

class Scene;

// A collider attached to a scene object. Triggers report contacts; solid colliders only take part in them.
class Collider : public Attachment {
 public:
  enum class Shape { Box, Sphere };
  virtual Shape shape() const = 0;
  glm::vec3 center{0.0f};  // local offset
  bool isTrigger = false;

  // True when `worldPoint` lies inside the volume; a point on the boundary counts as inside.
  virtual bool ContainsPoint(const glm::vec3& worldPoint) const = 0;
  glm::vec3 WorldCenter() const;
};

class BoxCollider final : public Collider {
 public:
  Shape shape() const override { return Shape::Box; }
  glm::vec3 size{1.0f};  // local extents
  // Box test with a margin in world units added on every side; the boundary counts as inside.
  bool ContainsPoint(const glm::vec3& worldPoint, float margin) const;
  bool ContainsPoint(const glm::vec3& worldPoint) const override { return ContainsPoint(worldPoint, 0.0f); }
  glm::vec3 WorldHalfExtents() const;
};

class SphereCollider final : public Collider {
 public:
  Shape shape() const override { return Shape::Sphere; }
  float radius = 0.5f;  // local units, scaled by the largest axis of the object's scale
  bool ContainsPoint(const glm::vec3& worldPoint) const override;
  float WorldRadius() const;
};

// A body that the physics step integrates (gravity, velocity). Kinematic bodies are moved by code only.
class RigidBody final : public Attachment {
 public:
  float mass = 1.0f;
  bool useGravity = true;
  bool isKinematic = false;
  float drag = 0.0f;  // per second
  glm::vec3 velocity{0.0f};
};

// The little physics of a scene: gravity, integration of rigid bodies and trigger contact detection.
class PhysicsWorld {
 public:
  struct Contact {
    Handle<Collider> a;
    Handle<Collider> b;
  };

  glm::vec3 gravity{0.0f, -9.81f, 0.0f};

  void Integrate(Scene& scene, float dt);
  // Pairs of active colliders (at least one a trigger) that touch now and did not at the last step.
  std::vector<Contact> DetectNewContacts(Scene& scene);

 private:
  std::vector<std::pair<std::uint64_t, std::uint64_t>> touching_;  // sorted keys of the last step
};

bool Overlaps(const Collider& a, const Collider& b);

}  // namespace engine
