#pragma once

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <optional>

#include "engine/attachment.hpp"

namespace engine {

class Renderer;

// A world-space plane: points p with dot(normal, p) + distance >= 0 lie on its inner side.
struct Plane {
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  float distance = 0.0f;
  float SignedDistance(const glm::vec3& p) const { return glm::dot(normal, p) + distance; }
};

// Axis-aligned box in world space.
struct Bounds {
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};
  glm::vec3 center() const { return (min + max) * 0.5f; }
};

// A perspective camera looking along its object's forward (+Z). The main camera is tagged "MainCamera".
class Camera final : public Attachment {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float aspect = 1.0f;        // width / height
  float nearPlane = 0.01f;
  float farPlane = 1000.0f;

  glm::vec3 position() const;
  glm::vec3 forward() const;
  glm::vec3 up() const;
  // Left, right, bottom, top, near, far; normals point into the view volume. Kept until the camera's pose
  // (its pose stamp up the chain) or one of the fields above changes.
  const std::array<Plane, 6>& FrustumPlanes() const;

 private:
  struct FrustumKey {
    std::uint64_t poseStamp = 0;
    float fieldOfView = 0.0f, aspect = 0.0f, nearPlane = 0.0f, farPlane = 0.0f;
    bool operator==(const FrustumKey&) const = default;
  };
  std::array<Plane, 6> ComputeFrustumPlanes() const;

  mutable std::optional<FrustumKey> frustumKey_;
  mutable std::array<Plane, 6> frustum_{};
};

// True unless the box lies entirely on the outer side of one of the planes.
bool TestPlanesBounds(const std::array<Plane, 6>& planes, const Bounds& bounds);
// True when `renderer`'s world bounds meet `camera`'s view volume; false without either.
bool IsVisibleFromCamera(const Camera* camera, const Renderer* renderer);

}  // namespace engine
