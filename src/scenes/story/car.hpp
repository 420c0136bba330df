#pragma once

#include <vector>

#include "interaction/rotate_self.hpp"
#include "scenes/builders.hpp"

namespace scenes::story {

// The car at the parking space: "Car" with the animator that drives it off in the ending, the charging
// cable's anchor "Car/Anchor LoadingCable 0" (it takes only the cable), four wheels "Wheel <i>" that spin
// about their x axles as the car drives, and "PluggedCable", the cable shown plugged in, whose material
// ("CarCable") the ending fades out.
struct CarDef {
  glm::vec3 position{12.0f, 0.0f, 5.0f};
  glm::vec3 cableAnchor{-0.9f, 0.8f, 0.0f};  // local to the car; the plugged cable hangs there too
};

struct Car {
  Handle<SceneObject> root;
  Handle<engine::Animator> animator;
  Handle<vr::PlacementAnchor> cableAnchor;
  std::vector<Handle<interaction::RotateSelf>> wheels;
  Handle<SceneObject> pluggedCable;
};

Car BuildCar(engine::Scene& scene, const CarDef& def = {});

}  // namespace scenes::story
