#pragma once

namespace story {

// Process-wide flags of the story that the energy system reads. StoryController derives from this, so
// StoryController::chargeBatteryActive names the same value. All false at process start.
struct StoryFlags {
  static inline bool chargeBatteryActive = false;             // the battery store takes part in the balance
  static inline bool solarPanelsConnected = false;            // loads may show green supply
  static inline bool loadingInfrastructureInstalled = false;  // battery overflow charges the car

  static void ResetForTests() {
    chargeBatteryActive = false;
    solarPanelsConnected = false;
    loadingInfrastructureInstalled = false;
  }
};

}  // namespace story
