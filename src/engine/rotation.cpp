/*
 * Converts between Euler degrees, quaternions and direction vectors. EulerAngles undoes
 * EulerRotation by reading single entries of the yaw * pitch * roll matrix and passes its results
 * through WrapDegrees. Near-zero vectors and the pitch poles take paths of their own, where a
 * division or an arctangent would have nothing to work on.
 */
#include "engine/rotation.hpp"

#include <algorithm>
#include <cmath>
#include <glm/gtx/quaternion.hpp>

namespace engine {

glm::quat EulerRotation(const glm::vec3& degrees) {
  const glm::vec3 r = glm::radians(degrees);
  return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
         glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

float WrapDegrees(float degrees) {
  // fmod keeps the sign of its input: -390 gives -30 and then 330, while 750 gives 30.
  float d = std::fmod(degrees, 360.0f);
  if (d < 0.0f) d += 360.0f;
  // A tiny negative angle wraps to 360 in float arithmetic: that is 0.
  return d >= 360.0f ? 0.0f : d;
}

glm::vec3 EulerAngles(const glm::quat& rotation) {
  // Columns of M = Ry(yaw) * Rx(pitch) * Rz(roll): m[col][row].
  const glm::dmat3 m = glm::mat3_cast(glm::normalize(glm::dquat(rotation)));
  const double sinPitch = glm::clamp(-m[2][1], -1.0, 1.0);
  const double pitch = std::asin(sinPitch);
  double yaw = 0.0;
  double roll = 0.0;
  // Near the poles cos(pitch) is about 0, so both arctangents here would read rounding noise.
  if (std::abs(sinPitch) < 0.9999999) {
    yaw = std::atan2(m[2][0], m[2][2]);
    roll = std::atan2(m[0][1], m[1][1]);
  } else {
    yaw = std::atan2(-m[0][2], m[0][0]);
  }
  const glm::dvec3 d = glm::degrees(glm::dvec3(pitch, yaw, roll));
  return {WrapDegrees(static_cast<float>(d.x)), WrapDegrees(static_cast<float>(d.y)),
          WrapDegrees(static_cast<float>(d.z))};
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
  const float length = glm::length(forward);
  // Written as a negated test so that a NaN length also gives the identity.
  if (!(length > 1e-12f)) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  const glm::vec3 f = forward / length;
  glm::vec3 right = glm::cross(up, f);
  if (glm::length(right) < 1e-6f) return glm::rotation(glm::vec3(0, 0, 1), f);
  right = glm::normalize(right);
  const glm::vec3 u = glm::cross(f, right);
  return glm::normalize(glm::quat_cast(glm::mat3(right, u, f)));
}

float AngleDegrees(const glm::vec3& from, const glm::vec3& to) {
  const float lengths = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
  if (lengths < 1e-15f) return 0.0f;
  return std::acos(std::clamp(glm::dot(from, to) / lengths, -1.0f, 1.0f)) * 57.29578f;
}

}  // namespace engine
