#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

// Euler angles in degrees: x pitch, y yaw, z roll. Roll is applied first, then pitch, then yaw
// (q = yaw * pitch * roll). Positive pitch turns forward (+Z) down toward -Y.
glm::quat EulerRotation(const glm::vec3& degrees);
// The angles of a rotation in the same convention, each in [0, 360). At straight up or down the roll
// folds into the yaw and reads as 0.
glm::vec3 EulerAngles(const glm::quat& rotation);
// Wraps an angle in degrees into [0, 360).
float WrapDegrees(float degrees);
// The rotation whose forward is `forward` and whose up leans to `up`: right = up x forward. A zero forward
// gives the identity; a forward parallel to `up` turns from +Z the shortest way.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = {0.0f, 1.0f, 0.0f});
// The angle between two directions in degrees, in [0, 180] (a view cone's test); 0 when either is (nearly)
// zero.
float AngleDegrees(const glm::vec3& from, const glm::vec3& to);

}  // namespace engine
