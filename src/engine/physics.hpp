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

// The nearest collider a ray cast met.
struct RaycastHit {
  Handle<Collider> collider;
  glm::vec3 point{0.0f};
  float distance = 0.0f;
};

// The little physics of a scene: gravity, integration of rigid bodies and trigger contact detection.
class PhysicsWorld {
 public:
  struct Contact {
    Handle<Collider> a;
    Handle<Collider> b;
  };

  explicit PhysicsWorld(const Scene& scene) : scene_(&scene) {}

  glm::vec3 gravity{0.0f, -9.81f, 0.0f};

  void Integrate(Scene& scene, float dt);
  // Casts a ray from `origin` along `direction` (need not be unit length) for at most `maxDistance`
  // against the active colliders, triggers included, whose object's layer bit is set in `layerMask`.
  // A ray starting inside a volume hits it at distance 0. Fills `hit` with the nearest, when given.
  bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
               std::uint32_t layerMask, RaycastHit* hit = nullptr) const;
  // Pairs of active colliders (at least one a trigger) that touch now and did not at the last step.
  std::vector<Contact> DetectNewContacts(Scene& scene);

 private:
  const Scene* scene_;
  std::vector<std::pair<std::uint64_t, std::uint64_t>> touching_;  // sorted keys of the last step
};

bool Overlaps(const Collider& a, const Collider& b);

}  // namespace engine
