/*
 * Keeps a panel's connection line in the shared list of its roof side from enable to disable, and
 * colours it at once instead of waiting for the next hourly pass.
 */
#include "energy/register_solar_connection.hpp"

#include <algorithm>

#include "energy/energy_management.hpp"
#include "energy/roof_sides.hpp"

namespace energy {

void RegisterSolarConnection::OnEnable() {
  lr = object().Get<engine::LineRenderer>();
  engine::LineRenderer* line = lr.Get();
  if (line == nullptr) {
    ReportOnce("'" + object().name() + "' has no line renderer");
    return;
  }
  LineController::SetFlowColor(*line, LineController::kWhite, "RegisterSolarConnection", "lr");
  if (const auto side = RoofSideIndex(object().tag())) {
    activeSolarConnectionsList = &LineController::ActiveSolarConnections(*side);
    // No production test: the next hourly colouring tests it.
    if (kRoofSides[*side].ProducesIn(EnergyManagement::morning, EnergyManagement::midday,
                                     EnergyManagement::afternoon))
      LineController::SetFlowColor(*line, LineController::kGreen, "RegisterSolarConnection", "lr");
  }
  // A tag that names no roof side leaves the line white and, unless an earlier enable set the
  // list, unlisted.
  if (activeSolarConnectionsList != nullptr) activeSolarConnectionsList->push_back(lr);
}

void RegisterSolarConnection::OnDisable() {
  if (activeSolarConnectionsList == nullptr) return;
  auto& list = *activeSolarConnectionsList;
  // Erasing keeps the others in registration order; the entry may already be gone if the run's
  // reset cleared the list.
  if (auto it = std::find(list.begin(), list.end(), lr); it != list.end()) list.erase(it);
}

}  // namespace energy
