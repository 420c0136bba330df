/*
 * Redraws a three-point line from the parent's current position every frame, through the renderer
 * looked up once at start.
 */
#include "energy/energy_connection.hpp"

#include "engine/scene.hpp"

namespace energy {

void EnergyConnection::OnStart() {
  lr = object().Get<engine::LineRenderer>();
  if (lr.Get() == nullptr) ReportOnce("'" + object().name() + "' has no line renderer");
}

void EnergyConnection::OnFrame() {
  engine::LineRenderer* line = lr.Get();
  engine::SceneObject* place = object().parent();
  // Silent here, since OnStart has already reported a renderer missing at start.
  if (line == nullptr) return;
  if (place == nullptr) {
    ReportOnce("'" + object().name() + "' has no parent");
    return;
  }
  const glm::vec3 p = place->position();
  line->points.resize(3);  // the scene gives three points; a shorter list grows once
  // A parent at (2, 0, 3) gives (2, 0, 3), (2, 1.07, 3), (2, 1.07, 1.4255).
  line->points[0] = p;
  line->points[1] = glm::vec3(p.x, panelHeight, p.z);
  line->points[2] = glm::vec3(p.x, panelHeight, middle);
}

}  // namespace energy
