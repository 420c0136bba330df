/*
 * Places the floor's collider half its thickness below def.center: by default 0.2 / 2 puts its
 * middle at y = -0.1.
 */
#include "scenes/story/floor.hpp"

namespace scenes::story {

Handle<engine::BoxCollider> BuildFloor(engine::Scene& scene, const FloorDef& def) {
  auto& box =
      BuildObject(scene, {.name = "Floor", .position = def.center - glm::vec3(0.0f, def.size.y / 2, 0.0f)})
          .Add<engine::BoxCollider>();
  box.size = def.size;
  return &box;
}

}  // namespace scenes::story
