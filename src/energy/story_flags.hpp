#pragma once

#include "engine/process_wide.hpp"

namespace energy {

// Process-wide flags of the story that the energy system reads. They live here, in the lowest layer that
// reads them: the story above writes them (StoryController derives from this, so
// StoryController::chargeBatteryActive names the same value), and the layers below know nothing of a story.
// All false at process start.
struct StoryFlags {
  static inline bool chargeBatteryActive = false;             // the battery store takes part in the balance
  static inline bool solarPanelsConnected = false;            // loads may show green supply
  static inline bool loadingInfrastructureInstalled = false;  // battery overflow charges the car
  static inline const engine::ProcessWide processWide_{
      "StoryFlags",
      {
          {"chargeBatteryActive", chargeBatteryActive, engine::RunReset::Clears},
          {"solarPanelsConnected", solarPanelsConnected, engine::RunReset::Clears},
          {"loadingInfrastructureInstalled", loadingInfrastructureInstalled, engine::RunReset::Clears},
      }};
};

}  // namespace energy
