#include "energy/line_controller.hpp"

namespace energy {

// The colouring comes with the energy-flow lines.
void LineController::SolarConnectionsColoring() {}

// The colouring comes with the energy-flow lines.
void LineController::SolarConnectionsColorReset() {}

}  // namespace energy
