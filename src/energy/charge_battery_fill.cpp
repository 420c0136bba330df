/*
 * Keeps a running charge from the GrabManager's placed and removed events, ignoring anchors
 * without the right tag. The handlers change the number and the bar's height together, while
 * OnFrame copies the number to the label.
 */
#include "energy/charge_battery_fill.hpp"

#include <string>

#include "vr/grab_manager.hpp"
#include "vr/grabbable.hpp"
#include "vr/placement_anchor.hpp"

namespace energy {

namespace {

// An event without an anchor counts as being elsewhere.
bool OnChargeAnchor(const vr::GrabEvent& e) {
  const vr::PlacementAnchor* anchor = e.anchor.Get();
  return anchor != nullptr && anchor->tag() == "SolarPanelAnchor";
}

}  // namespace

void ChargeBatteryFill::OnEnable() {
  if (vr::GrabManager* grabs = vr::GrabManager::Required(*this)) {
    grabs->objectPlaced.Subscribe(*this, &ChargeBatteryFill::GrabManager_Placed);
    grabs->objectRemoved.Subscribe(*this, &ChargeBatteryFill::GrabManager_Removed);
  }
}

// Flattens only the height, so the width and depth set in the scene remain and AddToBar counts up
// from 0.
void ChargeBatteryFill::OnStart() {
  glm::vec3 scale = object().localScale();
  scale.y = 0.0f;
  object().SetLocalScale(scale);
}

void ChargeBatteryFill::OnFrame() {
  if (engine::TextLabel* label = Need(chargeText, "chargeText")) label->text = std::to_string(charge);
}

// Kept as designed: a removal at 0 takes the count below 0, and from then on neither handler acts.
void ChargeBatteryFill::GrabManager_Placed(vr::GrabManager& /*sender*/, const vr::GrabEvent& e) {
  if (!OnChargeAnchor(e) || charge < 0) return;
  log().Info("PLACED IN CHARGE ANCHOR - PLUS CHARGE");
  charge += solarCharge;
  log().Info(std::to_string(charge));
  AddToBar(1.0f);
}

// Mirrors the placing. With solarCharge 5, two panels give charge 10 and height 2; removing one
// leaves 5 and 1.
void ChargeBatteryFill::GrabManager_Removed(vr::GrabManager& /*sender*/, const vr::GrabEvent& e) {
  if (!OnChargeAnchor(e) || charge < 0) return;
  log().Info("REMOVED FROM CHARGE ANCHOR - MINUS CHARGE");
  charge -= solarCharge;
  log().Info(std::to_string(charge));
  AddToBar(-1.0f);
}

// One unit per panel, whatever `solarCharge` is.
void ChargeBatteryFill::AddToBar(float units) {
  glm::vec3 scale = object().localScale();
  scale.y += units;
  object().SetLocalScale(scale);
}

}  // namespace energy
