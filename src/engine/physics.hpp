#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/attachment.hpp"
#include "engine/handle.hpp"

namespace engine {

class Scene;
class SceneObject;
class PhysicsWorld;
struct PhysicsBody;

// A collider attached to a scene object. Triggers report contacts; solid colliders also stop rigid bodies.
// Two colliders interact only when each one's group has a bit in the other's mask.
class Collider : public Attachment {
 public:
  enum class Shape { Box, Sphere };
  virtual Shape shape() const = 0;
  glm::vec3 center{0.0f};  // local offset
  bool isTrigger = false;
  std::uint32_t collisionGroup = 1;
  std::uint32_t collisionMask = ~0u;

  // True when `worldPoint` lies inside the volume; a point on the boundary counts as inside.
  virtual bool ContainsPoint(const glm::vec3& worldPoint) const = 0;
  glm::vec3 WorldCenter() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  PhysicsBody* body_ = nullptr;  // while the collider is in the physics world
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

// A body that the physics step moves (gravity, velocity, contacts with solid colliders). It takes the first
// solid collider on its own object as its shape. Kinematic bodies are moved by code only. Field changes take
// effect at the next physics step.
class RigidBody final : public Attachment {
 public:
  float mass = 1.0f;  // kg
  bool useGravity = true;
  bool isKinematic = false;
  bool freezeRotation = false;
  float drag = 0.0f;  // per second
  glm::vec3 velocity{0.0f};

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  PhysicsBody* body_ = nullptr;  // a body of its own while no solid collider carries it
  bool joined_ = false;          // live in the physics world
};

// The nearest collider a ray cast met.
struct RaycastHit {
  Handle<Collider> collider;
  glm::vec3 point{0.0f};
  float distance = 0.0f;
};

// The physics of a scene on a collision world: a dynamic-tree broadphase, solid contacts, trigger contacts
// and ray casts. Colliders and bodies join while they are enabled on an active object.
class PhysicsWorld {
 public:
  struct Contact {
    Handle<Collider> a;  // the earlier created of the pair
    Handle<Collider> b;
  };

  // Distance under which two shapes count as touching, in metres. Shapes keep their exact size: the margin
  // the collision world works with lies inside them and is never larger than this.
  static constexpr float kTouchTolerance = 1e-4f;
  static constexpr float kShapeMargin = 1e-3f;
  static constexpr float kMaxRayLength = 1e6f;  // longer rays are cut to this, in metres
  // A dynamic body whose steps leave it within these of one state (pose, and velocity times the step) for
  // kRestSeconds rests: each later step that keeps it within them puts it back into that state. Float
  // rounding alone then moves nothing (it would keep a hanging rope swinging, amplified down the chain).
  static constexpr float kRestDistance = 1e-4f;  // metres
  static constexpr float kRestAngle = 1e-3f;     // radians
  static constexpr float kRestSeconds = 2.0f;

  glm::vec3 gravity{0.0f, -9.81f, 0.0f};

  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // One fixed step: poses that changed are pushed, bodies move, their poses are read back.
  void Step(float dt);
  // Pairs (at least one a trigger) that touch after the last step and did not before it, ordered by the
  // creation order of `a`, then of `b`. The list is kept until the next step.
  const std::vector<Contact>& NewContacts() const { return fresh_; }

  // Casts a ray from `origin` along `direction` (need not be unit length) for at most `maxDistance`
  // against the active colliders, triggers included, whose object's layer bit is set in `layerMask`.
  // A ray starting inside a volume hits it at distance 0. Fills `hit` with the nearest, when given.
  bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
               std::uint32_t layerMask, RaycastHit* hit = nullptr) const;

  size_t bodyCount() const { return bodies_.size(); }

 private:
  friend class Collider;
  friend class RigidBody;
  struct Library;

  struct Touch {
    std::uint64_t a, b;  // creation orders, a < b
    Collider* colliderA;
    Collider* colliderB;
  };

  void Add(Collider& collider);
  void Add(RigidBody& body);
  void Remove(PhysicsBody*& body);
  void RemoveDynamic(PhysicsBody& body);
  void MarkForRebind(SceneObject& object);
  void Rebind();
  void RebindObject(SceneObject& object);
  void Configure(PhysicsBody& body, RigidBody* driver);
  // When a pushed body's bounds, and with them its new pairs, are brought up to date.
  enum class Bounds { Now, InStep };
  void PushChanges(Bounds bounds);
  void WakeAround(const PhysicsBody& body);
  void PushMotion(float dt);
  void Settle(PhysicsBody& body, float dt);
  void ReadBack(float dt);
  void TidyRestingBounds();
  void CollectContacts();

  std::unique_ptr<Library> lib_;
  std::vector<std::unique_ptr<PhysicsBody>> bodies_;  // index kept in each body
  std::vector<PhysicsBody*> dynamic_;                 // bodies the step moves
  size_t asleep_ = 0;                                 // of them, asleep after the last step
  std::vector<Handle<SceneObject>> rebind_;           // objects whose colliders or body changed
  std::uint64_t rebindPass_ = 0;
  std::vector<Handle<Collider>> settle_;  // fixed bodies added since the last step, put to sleep after it
  std::vector<Touch> now_;                // kept buffers: steady steps allocate nothing
  std::vector<std::pair<std::uint64_t, std::uint64_t>> touching_;  // sorted pairs of the last step
  std::vector<Contact> fresh_;
  std::uint64_t steps_ = 0;
  static constexpr size_t kListRoom = 64;
  static constexpr int kTidyRounds = 4;  // reinsertions of each resting leaf when the tree is tidied
  static constexpr int kTidyStep = 64;   // at least this many reinsertions a step while tidying
  int tidiedLeaves_ = 0;                 // leaves of the resting tree when it was last tidied
  int tidyPassesLeft_ = 0;
};

}  // namespace engine
