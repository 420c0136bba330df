#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <optional>
#include <string>

#include "engine/script.hpp"

namespace interaction {

// A spinner: while active, turns its object about one of the object's own axes. ResetRotation stops it and
// snaps the object back to the world rotation it had when the script started.
class RotateSelf final : public engine::Script {
 public:
  float rotationSpeed = 0.0f;  // degrees per second; negative turns the other way
  std::string rotationAxis;    // "X", "Y" or "Z", upper case
  bool active = false;

  // Clears active, then restores the start rotation. Before the start callback the rotation is kept.
  void ResetRotation();

 protected:
  // See the lifecycle block in engine/script.hpp.
  void OnStart() override;
  void OnFrame() override;

 private:
  glm::vec3 rotationVector{0.0f};          // unit vector of the axis; zero for an invalid name
  std::optional<glm::quat> startRotation;  // world rotation at start
};

}  // namespace interaction
