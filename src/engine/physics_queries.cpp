#include <algorithm>
#include <cmath>

#include "engine/physics.hpp"
#include "engine/physics_body.hpp"
#include "engine/scene_object.hpp"

namespace engine {

// --- containment tests (the toolkit's own, independent of the collision world)

glm::vec3 Collider::WorldCenter() const { return object().TransformPoint(center); }

glm::vec3 BoxCollider::WorldHalfExtents() const { return glm::abs(size * object().lossyScale()) * 0.5f; }

bool BoxCollider::ContainsPoint(const glm::vec3& worldPoint, float margin) const {
  // In the box's own axes, the point's offset from the centre against the half extents plus the margin.
  const glm::vec3 offset = glm::inverse(object().rotation()) * (worldPoint - WorldCenter());
  const glm::vec3 half = WorldHalfExtents() + glm::vec3(margin);
  return std::abs(offset.x) <= half.x && std::abs(offset.y) <= half.y && std::abs(offset.z) <= half.z;
}

float SphereCollider::WorldRadius() const {
  const glm::vec3 s = glm::abs(object().lossyScale());
  return radius * std::max({s.x, s.y, s.z});
}

bool SphereCollider::ContainsPoint(const glm::vec3& worldPoint) const {
  return glm::distance(worldPoint, WorldCenter()) <= WorldRadius();
}

// --- ray casts and point queries on the collision world

namespace {

bool InMask(const PhysicsBody* body, std::uint32_t mask) {
  if (body == nullptr || body->collider == nullptr) return false;
  const int layer = body->object->layer();
  return layer >= 0 && layer < 32 && (mask & (1u << static_cast<unsigned>(layer))) != 0;
}

// The nearest hit on a collider whose object's layer is in the mask.
struct LayerRay final : btCollisionWorld::ClosestRayResultCallback {
  LayerRay(const btVector3& from, const btVector3& to, std::uint32_t layerMask)
      : ClosestRayResultCallback(from, to), mask(layerMask) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return InMask(BodyOf(proxy), mask); }
  std::uint32_t mask;
};

// The earliest created collider in the mask that holds a point.
struct PointQuery final : btBroadphaseAabbCallback {
  PointQuery(const glm::vec3& at, std::uint32_t layerMask) : point(at), mask(layerMask) {}
  bool process(const btBroadphaseProxy* proxy) override {
    const PhysicsBody* body = BodyOf(proxy);
    if (InMask(body, mask) && (found == nullptr || body->order < found->order) &&
        body->collider->ContainsPoint(point)) {
      found = body;
    }
    return true;
  }
  glm::vec3 point;
  std::uint32_t mask;
  const PhysicsBody* found = nullptr;
};

}  // namespace

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           std::uint32_t layerMask, RaycastHit* hit) const {
  const float length = glm::length(direction);
  if (!(maxDistance >= 0.0f) || !(length > 0.0f) || !std::isfinite(length) ||
      !std::isfinite(origin.x + origin.y + origin.z)) {
    return false;
  }
  // Poses moved since the last step count: bring the world up to date first (no callbacks run).
  const_cast<PhysicsWorld*>(this)->PushChanges(Bounds::Now);
  const glm::vec3 dir = direction / length;
  // A ray that starts inside a volume hits it at distance 0; the ray test only sees surfaces it enters.
  PointQuery inside(origin, layerMask);
  lib_->broadphase.aabbTest(ToBt(origin), ToBt(origin), inside);
  if (inside.found != nullptr) {
    if (hit != nullptr) *hit = {inside.found->collider, origin, 0.0f};
    return true;
  }
  // A little beyond the reach, so that a surface at exactly maxDistance counts.
  const float reach = std::min(maxDistance, kMaxRayLength) + kTouchTolerance;
  const btVector3 from = ToBt(origin);
  const btVector3 to = ToBt(origin + dir * reach);
  LayerRay ray(from, to, layerMask);
  lib_->world.rayTest(from, to, ray);
  if (!ray.hasHit()) return false;
  if (hit != nullptr) {
    const auto* body = static_cast<const PhysicsBody*>(ray.m_collisionObject->getUserPointer());
    *hit = {body->collider, FromBt(ray.m_hitPointWorld), ray.m_closestHitFraction * reach};
  }
  return true;
}

}  // namespace engine
