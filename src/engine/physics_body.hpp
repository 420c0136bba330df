#pragma once

// The physics world's records as the collision library sees them; for the physics sources alone.

#include <btBulletDynamicsCommon.h>

#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>

#include "engine/block_pool.hpp"
#include "engine/handle.hpp"
#include "engine/physics.hpp"

namespace engine {

inline btVector3 ToBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline glm::vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat FromBt(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

// What the collision world holds for one collider (or for a rigid body without a solid collider).
struct PhysicsBody {
  static void* operator new(size_t size) { return BlockPool::Take(size); }
  static void operator delete(void* p, size_t size) noexcept { BlockPool::Give(p, size); }

  size_t index = 0;                // in PhysicsWorld::bodies_
  size_t dynamicIndex = SIZE_MAX;  // in PhysicsWorld::dynamic_, when the step moves it
  SceneObject* object = nullptr;
  Collider* collider = nullptr;  // null for a bare rigid body; a collider leaves the world before it is freed
  Handle<RigidBody> driver;      // the rigid body that gives it mass, when it carries one
  std::uint64_t order = 0;       // creation order of the collider
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btRigidBody> bt;
  // What was pushed last, to notice changes.
  Collider::Shape kind = Collider::Shape::Sphere;
  glm::vec3 size{0.0f};
  float radius = 0.0f;
  glm::vec3 center{0.0f};
  glm::vec3 scale{0.0f};
  bool trigger = false;
  std::uint32_t group = 0, mask = 0;
  bool kinematic = true;
  bool freezeRotation = false;
  float mass = 0.0f;
  std::uint64_t poseStamp = 0;
  std::uint64_t rebindPass = 0;
  bool inWorld = false;
  bool fixed = false;  // a solid collider code never moved: static in the world, off its per-body walks
  bool moved = false;  // code moved it once: kinematic from then on
  // Where a dynamic body last came to a stop, and for how long its steps have kept it there.
  btTransform restPose = btTransform::getIdentity();
  btVector3 restVelocity{0, 0, 0};
  btVector3 restSpin{0, 0, 0};
  float stillSeconds = 0.0f;
  // Taken from restPose when it is set: its rotation, and whether that rotation counts as within the rest
  // angle of itself (the test a step that keeps the rotation's bits makes).
  btQuaternion restRotation = btQuaternion::getIdentity();
  bool restRotationKept = true;
  // The damping last worked out from a drag and a step time.
  float dampingDrag = 0.0f;
  float dampingStep = 0.0f;
  float damping = 0.0f;

  bool dynamic() const { return dynamicIndex != SIZE_MAX; }
};

// The record of the body behind a broadphase entry (null for none).
inline const PhysicsBody* BodyOf(const btBroadphaseProxy* proxy) {
  return static_cast<const PhysicsBody*>(
      static_cast<btCollisionObject*>(proxy->m_clientObject)->getUserPointer());
}

// Lets two bodies meet only when they interact: groups and masks, not a body and what it carries.
struct PairFilter final : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

// The library's world, less one pass: before each step it predicts the motion of every awake body for
// continuous collision, which only a body with a motion threshold uses. While none has one, only what that
// pass leaves behind is done: the predictive contacts released and each body's hit fraction reset.
struct DynamicsWorld final : btDiscreteDynamicsWorld {
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  void createPredictiveContacts(btScalar timeStep) override;
};

struct PhysicsWorld::Library {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  DynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  PairFilter filter;
};

}  // namespace engine
