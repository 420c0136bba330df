/*
 * Works out a camera's view volume as six planes and tests world-space boxes against them.
 * FrustumPlanes recomputes only when its key differs from the stored one, so many visibility tests
 * with an unchanged camera share one computation. IsVisibleFromCamera joins the two steps for a
 * renderer's bounds.
 */
#include "engine/camera.hpp"

#include <cmath>

#include "engine/renderer.hpp"
#include "engine/scene_object.hpp"

namespace engine {

glm::vec3 Camera::position() const { return object().position(); }
glm::vec3 Camera::forward() const { return object().forward(); }
glm::vec3 Camera::up() const { return object().up(); }

const std::array<Plane, 6>& Camera::FrustumPlanes() const {
  // Whatever ComputeFrustumPlanes reads must be covered by this key, or a change to it would leave
  // old planes in use.
  const FrustumKey key{object().poseStampInHierarchy(), fieldOfView, aspect, nearPlane, farPlane};
  if (frustumKey_ != key) {
    frustum_ = ComputeFrustumPlanes();
    frustumKey_ = key;
  }
  return frustum_;
}

std::array<Plane, 6> Camera::ComputeFrustumPlanes() const {
  const glm::vec3 p = position();
  const glm::vec3 f = glm::normalize(forward());
  const glm::vec3 u = glm::normalize(up());
  const glm::vec3 r = glm::normalize(glm::cross(u, f));  // right = up x forward
  const float halfV = glm::radians(fieldOfView) * 0.5f;
  // The aspect scales the tangent, not the angle: 90 degrees vertical with aspect 2 gives a half
  // width of atan(2), about 63.4 degrees, not 90.
  const float halfH = std::atan(std::tan(halfV) * aspect);
  // Chooses the distance so that the eye p itself has signed distance 0.
  auto through = [&](const glm::vec3& n) { return Plane{n, -glm::dot(n, p)}; };
  // Side planes contain the eye; each normal is the forward turned inward by the half angle.
  const glm::vec3 left = glm::normalize(std::cos(halfH) * r + std::sin(halfH) * f);
  const glm::vec3 right = glm::normalize(-std::cos(halfH) * r + std::sin(halfH) * f);
  const glm::vec3 bottom = glm::normalize(std::cos(halfV) * u + std::sin(halfV) * f);
  const glm::vec3 top = glm::normalize(-std::cos(halfV) * u + std::sin(halfV) * f);
  // The far plane's normal points back at the eye. With the eye at the origin, near 0.01 and far
  // 1000, a point 5 ahead has distances 4.99 and 995, both inside.
  return {through(left),
          through(right),
          through(bottom),
          through(top),
          Plane{f, -glm::dot(f, p + f * nearPlane)},
          Plane{-f, glm::dot(f, p + f * farPlane)}};
}

bool TestPlanesBounds(const std::array<Plane, 6>& planes, const Bounds& bounds) {
  for (const Plane& plane : planes) {
    // The box corner farthest along the normal: if even it is outside, the whole box is.
    const glm::vec3 corner{plane.normal.x >= 0 ? bounds.max.x : bounds.min.x,
                           plane.normal.y >= 0 ? bounds.max.y : bounds.min.y,
                           plane.normal.z >= 0 ? bounds.max.z : bounds.min.z};
    // One plane with the whole box outside settles it. A box near an edge of the volume can pass
    // all six tests without touching the volume, so true means "not ruled out".
    if (plane.SignedDistance(corner) < 0.0f) return false;
  }
  return true;
}

bool IsVisibleFromCamera(const Camera* camera, const Renderer* renderer) {
  if (camera == nullptr || renderer == nullptr) return false;
  return TestPlanesBounds(camera->FrustumPlanes(), renderer->WorldBounds());
}

}  // namespace engine
