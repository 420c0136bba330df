#pragma once

#include "engine/physics.hpp"
#include "scenes/builders.hpp"

namespace scenes::story {

// "Floor": a solid box with its top at y = 0 under the whole scene, where dropped components come to rest
// (those that miss the workbench's table).
struct FloorDef {
  glm::vec3 center{5.0f, 0.0f, 4.0f};  // of its top face
  glm::vec3 size{40.0f, 0.2f, 40.0f};
};
Handle<engine::BoxCollider> BuildFloor(engine::Scene& scene, const FloorDef& def = {});

}  // namespace scenes::story
