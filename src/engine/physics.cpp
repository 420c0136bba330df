#include "engine/physics.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/scene.hpp"
#include "engine/scene_object.hpp"

namespace engine {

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

namespace {

glm::vec3 ClosestPointInBox(const BoxCollider& box, const glm::vec3& worldPoint) {
  const glm::quat rot = box.object().rotation();
  const glm::vec3 local = glm::inverse(rot) * (worldPoint - box.WorldCenter());
  const glm::vec3 half = box.WorldHalfExtents();
  return box.WorldCenter() + rot * glm::clamp(local, -half, half);
}

glm::vec3 WorldMin(const BoxCollider& b) {
  // World-space bounds of the oriented box.
  const glm::mat3 r = glm::mat3_cast(b.object().rotation());
  const glm::vec3 h = b.WorldHalfExtents();
  const glm::vec3 e = glm::abs(r[0]) * h.x + glm::abs(r[1]) * h.y + glm::abs(r[2]) * h.z;
  return b.WorldCenter() - e;
}

glm::vec3 WorldMax(const BoxCollider& b) { return 2.0f * b.WorldCenter() - WorldMin(b); }

}  // namespace

bool Overlaps(const Collider& a, const Collider& b) {
  using Shape = Collider::Shape;
  const auto* sa = a.shape() == Shape::Sphere ? static_cast<const SphereCollider*>(&a) : nullptr;
  const auto* sb = b.shape() == Shape::Sphere ? static_cast<const SphereCollider*>(&b) : nullptr;
  const auto* ba = a.shape() == Shape::Box ? static_cast<const BoxCollider*>(&a) : nullptr;
  const auto* bb = b.shape() == Shape::Box ? static_cast<const BoxCollider*>(&b) : nullptr;
  if (sa != nullptr && sb != nullptr) {
    return glm::distance(sa->WorldCenter(), sb->WorldCenter()) <= sa->WorldRadius() + sb->WorldRadius();
  }
  if (sa != nullptr && bb != nullptr) {
    return glm::distance(ClosestPointInBox(*bb, sa->WorldCenter()), sa->WorldCenter()) <= sa->WorldRadius();
  }
  if (ba != nullptr && sb != nullptr) return Overlaps(b, a);
  if (ba != nullptr && bb != nullptr) {
    // Boxes meet when their world bounds do (a coarse test, enough for button volumes).
    const glm::vec3 minA = WorldMin(*ba), maxA = WorldMax(*ba), minB = WorldMin(*bb), maxB = WorldMax(*bb);
    return glm::all(glm::lessThanEqual(minA, maxB)) && glm::all(glm::lessThanEqual(minB, maxA));
  }
  return false;
}

namespace {

// Distance along the unit ray `dir` at which it enters the collider, if it does within maxDistance.
std::optional<float> RayEnters(const Collider& c, const glm::vec3& origin, const glm::vec3& dir,
                               float maxDistance) {
  if (c.shape() == Collider::Shape::Sphere) {
    const auto& sphere = static_cast<const SphereCollider&>(c);
    const glm::vec3 toCenter = sphere.WorldCenter() - origin;
    const float r = sphere.WorldRadius();
    const float along = glm::dot(toCenter, dir);
    const float d2 = glm::dot(toCenter, toCenter) - along * along;
    if (d2 > r * r) return std::nullopt;
    const float half = std::sqrt(r * r - d2);
    const float t = along - half >= 0.0f ? along - half : (along + half >= 0.0f ? 0.0f : -1.0f);
    if (t < 0.0f || t > maxDistance) return std::nullopt;
    return t;
  }
  // An oriented box: the slab test in the box's own axes.
  const auto& box = static_cast<const BoxCollider&>(c);
  const glm::quat inv = glm::inverse(box.object().rotation());
  const glm::vec3 o = inv * (origin - box.WorldCenter());
  const glm::vec3 d = inv * dir;
  const glm::vec3 half = box.WorldHalfExtents();
  float enter = 0.0f;
  float exit = maxDistance;
  for (int axis = 0; axis < 3; ++axis) {
    if (std::abs(d[axis]) < 1e-12f) {
      if (std::abs(o[axis]) > half[axis]) return std::nullopt;
      continue;
    }
    float t0 = (-half[axis] - o[axis]) / d[axis];
    float t1 = (half[axis] - o[axis]) / d[axis];
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    exit = std::min(exit, t1);
    if (enter > exit) return std::nullopt;
  }
  return enter;
}

}  // namespace

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           std::uint32_t layerMask, RaycastHit* hit) const {
  const float length = glm::length(direction);
  if (!(length > 0.0f) || !(maxDistance >= 0.0f)) return false;
  const glm::vec3 dir = direction / length;
  Collider* nearest = nullptr;
  float nearestDistance = 0.0f;
  for (Collider* c : scene_->FindAll<Collider>()) {
    if (!c->IsActiveAndEnabled()) continue;
    const int layer = c->object().layer();
    if (layer < 0 || layer > 31 || (layerMask & (1u << layer)) == 0) continue;
    const std::optional<float> t = RayEnters(*c, origin, dir, maxDistance);
    if (t && (nearest == nullptr || *t < nearestDistance)) {
      nearest = c;
      nearestDistance = *t;
    }
  }
  if (nearest == nullptr) return false;
  if (hit != nullptr) *hit = {Handle<Collider>(nearest), origin + dir * nearestDistance, nearestDistance};
  return true;
}

void PhysicsWorld::Integrate(Scene& scene, float dt) {
  for (RigidBody* body : scene.FindAll<RigidBody>()) {
    if (!body->IsActiveAndEnabled() || body->isKinematic) continue;
    if (body->useGravity) body->velocity += gravity * dt;
    if (body->drag > 0.0f) body->velocity *= std::max(0.0f, 1.0f - body->drag * dt);
    SceneObject& o = body->object();
    o.SetPosition(o.position() + body->velocity * dt);
  }
}

std::vector<PhysicsWorld::Contact> PhysicsWorld::DetectNewContacts(Scene& scene) {
  std::vector<Collider*> colliders;
  for (Collider* c : scene.FindAll<Collider>()) {
    if (c->IsActiveAndEnabled()) colliders.push_back(c);
  }
  std::vector<std::pair<std::uint64_t, std::uint64_t>> now;
  std::vector<Contact> fresh;
  auto key = [](const Collider* c) {
    return (static_cast<std::uint64_t>(c->slot()) << 32) | static_cast<std::uint64_t>(c->generation());
  };
  for (size_t i = 0; i < colliders.size(); ++i) {
    for (size_t j = i + 1; j < colliders.size(); ++j) {
      Collider* a = colliders[i];
      Collider* b = colliders[j];
      if (!a->isTrigger && !b->isTrigger) continue;
      if (&a->object() == &b->object()) continue;
      if (!Overlaps(*a, *b)) continue;
      const std::uint64_t ka = key(a), kb = key(b);
      now.emplace_back(std::min(ka, kb), std::max(ka, kb));
      if (!std::binary_search(touching_.begin(), touching_.end(), now.back())) fresh.push_back({a, b});
    }
  }
  std::sort(now.begin(), now.end());
  touching_ = std::move(now);
  return fresh;
}

}  // namespace engine
