#pragma once

#include "engine/script.hpp"

namespace energy {

// The energy-flow line display. The energy balance asks it to recolour the panel connection lines after each
// hourly step and to reset them at night and on a reset.
class LineController : public engine::Script {
 public:
  void SolarConnectionsColoring();
  void SolarConnectionsColorReset();
};

}  // namespace energy
