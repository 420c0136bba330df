#pragma once

namespace vr {
class GrabManager;
struct GrabEvent;
}  // namespace vr

#include "engine/handle.hpp"
#include "engine/presentation.hpp"
#include "engine/script.hpp"

namespace energy {

// Counts panels on anchors tagged "SolarPanelAnchor" and shows the count as a number and as a bar that grows
// one unit per panel. Both handlers act only while the count is 0 or more.
class ChargeBatteryFill : public engine::Script {
 public:
  std::string ErrorOwner() const override { return "ChargeBatteryFill"; }

  int solarCharge = 0;  // added per panel
  engine::Handle<engine::TextLabel> chargeText;

 protected:
  void OnEnable() override;
  void OnStart() override;
  void OnFrame() override;

 private:
  void GrabManager_Placed(vr::GrabManager& sender, const vr::GrabEvent& e);
  void GrabManager_Removed(vr::GrabManager& sender, const vr::GrabEvent& e);
  void AddToBar(float units);

  int charge = 0;
};

}  // namespace energy
