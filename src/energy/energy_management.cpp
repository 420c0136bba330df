#include "energy/energy_management.hpp"

#include <algorithm>
#include <cmath>

#include "energy/story_flags.hpp"
#include "engine/culture.hpp"
#include "vr/grab_manager.hpp"
#include "vr/placement_anchor.hpp"

namespace energy {

using engine::Culture;

// --- lifecycle

// A side holds at most a panel per anchor of its tag: its list has that room from the start, so a
// placement allocates nothing.
void EnergyManagement::OnCreate() {
  std::array<size_t, kRoofSides.size()> anchors{};
  for (const vr::PlacementAnchor* anchor : scene().FindAll<vr::PlacementAnchor>()) {
    if (const auto side = RoofSideIndex(anchor->tag())) ++anchors[*side];
  }
  for (size_t side = 0; side < anchors.size(); ++side) Modules(side).reserve(anchors[side]);
}

void EnergyManagement::OnEnable() {
  if (vr::GrabManager* grabs = vr::GrabManager::Required(*this)) {
    grabs->objectPlaced.Subscribe(*this, &EnergyManagement::GrabManager_Placed);
    grabs->objectRemoved.Subscribe(*this, &EnergyManagement::GrabManager_Removed);
  }
}

void EnergyManagement::OnFrame() {
  engine::TimelinePlayer* timeline = Need(daytimeCircleTimeline, "daytimeCircleTimeline");
  // A stopped player reports paused at time 0, so a stop after hour 0 counts as an hour change.
  if (timeline != nullptr && (timeline->state() == engine::TimelinePlayer::State::Playing ||
                              timeline->state() == engine::TimelinePlayer::State::Paused)) {
    StepOnHourChange(*timeline);                                // the balance, once per simulated hour
    if (StoryFlags::solarPanelsConnected) GreenEnergySupply();  // loads recoloured every frame
  }
  ExcessHandling();  // every frame, whatever the timeline does
}

// --- the hourly step

void EnergyManagement::StepOnHourChange(const engine::TimelinePlayer& timeline) {
  const auto time = static_cast<float>(timeline.time());
  const auto duration = static_cast<float>(timeline.duration);
  const float hourLength = duration / 24.0f;
  if (!(hourLength > 0.0f)) {
    ReportMissing("daytimeCircleTimeline.duration");
    return;
  }
  const int hour = static_cast<int>(std::floor(time / hourLength));
  if (static_cast<float>(hour) == lastInterval) return;
  SolarProduction();
  EnergyHandlingFixed();
  if (LineController* lines = Need(_lineController, "_lineController")) lines->SolarConnectionsColoring();
  lastInterval = static_cast<float>(hour);
}

void EnergyManagement::SolarProduction() {
  // The first day part set wins.
  if (morning) {
    ProduceIn(DayPart::Morning, productionMorning);
    log().InfoFormat("PRODUCTION MORNING = {}", Culture::Default(productionMorning));
  } else if (midday) {
    ProduceIn(DayPart::Midday, productionMidday);
    log().InfoFormat("PRODUCTION MIDDAY = {}", Culture::Default(productionMidday));
  } else if (afternoon) {
    ProduceIn(DayPart::Afternoon, productionAfternoon);
    log().InfoFormat("PRODUCTION AFTERNOON = {}", Culture::Default(productionAfternoon));
  } else if (earlyMorning || night) {
    // `production` stays: Night and the reset set it to 0.
    for (size_t side = 0; side < kRoofSides.size(); ++side) SideProduction(side) = 0.0f;
    log().Info("No current power production");
  }
  ProductionBar();
}

// Each side that yields in `part` gets (produceSolar x factor) x its panel count; the others keep their last
// share. The shares are summed North, East, West, South, in single precision.
void EnergyManagement::ProduceIn(DayPart part, float& partProduction) {
  float sum = 0.0f;
  for (size_t side = 0; side < kRoofSides.size(); ++side) {
    const float factor = kRoofSides[side].Yield(part);
    if (!(factor > 0.0f)) continue;
    float& share = SideProduction(side);
    share = (produceSolar * factor) * static_cast<float>(Modules(side).size());
    sum = sum + share;
  }
  partProduction = sum;
  production = sum;
}

void EnergyManagement::EnergyHandlingFixed() {
  usage = (((currentUsageTV + currentUsageWasher) + currentUsageOven) + currentUsageLight) +
          currentUsageLoadingPole;
  currentUsageLoadingPole = 0.0f;
  if (StoryFlags::chargeBatteryActive) charge = charge + (production - usage);
  // A shortfall larger than the charge is not carried over; the import flag shows it.
  if (charge < 0.0f) charge = 0.0f;
  chargeOverflow = charge > batteryCapacity;

  engine::DevLog& out = log();
  out.InfoFormat("PROD.: {} USAGE: {} CHARGE: {}", Culture::Default(production), Culture::Default(usage),
                 Culture::Default(charge));
  out.InfoFormat("OVERFLOW: {}", Culture::Bool(chargeOverflow));

  ChargeAndUsageTexts();
  DeviceUsage();
  BatteryCharge();

  if (chargeOverflow && StoryFlags::loadingInfrastructureInstalled && chargeCar <= 10.0f) {
    // The surplus stays in `charge`: it is the loading pole's load of the next step, so the battery pays for
    // the car one simulated hour later.
    const float surplus = std::max(charge - batteryCapacity, 0.0f);
    currentUsageLoadingPole = surplus;
    chargeCar = chargeCar + surplus;
    out.InfoFormat("Car Charge: {}", Culture::Default(chargeCar));
    CarTexts();
  }
}

void EnergyManagement::ExcessHandling() {
  previousBatteryOpen = batteryOpen;
  batteryOpen = charge > batteryCapacity;
  if (charge > batteryCapacity && !previousBatteryOpen) {
    OpenBattery();
    chargeOverflow = true;
  } else if (charge <= batteryCapacity && previousBatteryOpen) {
    StartRoutine(CloseBattery());
    chargeOverflow = false;
  }
  // Kept as designed: with the battery inactive, import and export may both be set.
  outsideConnectionActiveIn = usage > charge || (!StoryFlags::chargeBatteryActive && usage > production);
  outsideConnectionActiveOut =
      StoryFlags::chargeBatteryActive ? (production > usage || chargeOverflow) : production > usage;
}

// --- panel registry

EnergyManagement::ObjectList& EnergyManagement::Modules(size_t side) {
  static constexpr ObjectList EnergyManagement::*kModules[] = {
      &EnergyManagement::modulesNorth, &EnergyManagement::modulesEast, &EnergyManagement::modulesWest,
      &EnergyManagement::modulesSouth};
  return this->*kModules[side];
}

float& EnergyManagement::SideProduction(size_t side) {
  static constexpr float EnergyManagement::*kShares[] = {
      &EnergyManagement::productionNorth, &EnergyManagement::productionEast,
      &EnergyManagement::productionWest, &EnergyManagement::productionSouth};
  return this->*kShares[side];
}

bool EnergyManagement::SideProducesNow(size_t side) const {
  return kRoofSides[side].ProducesIn(morning, midday, afternoon);
}

void EnergyManagement::GrabManager_Placed(vr::GrabManager& /*sender*/, const vr::GrabEvent& e) {
  vr::PlacementAnchor* anchor = e.anchor.Get();
  vr::Grabbable* panel = e.grabbable.Get();
  if (anchor == nullptr || panel == nullptr) return;
  if (const auto side = RoofSideIndex(anchor->tag())) {
    Modules(*side).emplace_back(&panel->object());
    placedModulesTotal.emplace_back(panel);
    if (SideProducesNow(*side)) ActivateSingleObjectParticles(&panel->object(), true);
    placedModules += 1.0f;
  } else if (anchor->tag() == "Ladestation") {
    ShowParentOf(carChargeIndexKWH, "carChargeIndexKWH");
    ShowParentOf(carChargeIndexPercent, "carChargeIndexPercent");
  }
}

void EnergyManagement::ShowParentOf(const engine::Handle<engine::TextLabel>& label, const char* field) {
  engine::TextLabel* l = Need(label, field);
  if (l == nullptr) return;
  if (engine::SceneObject* parent = l->object().parent()) {
    parent->SetActive(true);
  } else {
    ReportOnce(std::string(field) + " has no parent to show");
  }
}

void EnergyManagement::GrabManager_Removed(vr::GrabManager& /*sender*/, const vr::GrabEvent& e) {
  vr::PlacementAnchor* anchor = e.anchor.Get();
  vr::Grabbable* panel = e.grabbable.Get();
  if (anchor == nullptr || panel == nullptr) return;
  const auto sideIndex = RoofSideIndex(anchor->tag());
  if (!sideIndex) return;
  ObjectList& side = Modules(*sideIndex);
  const engine::Handle<engine::SceneObject> object(&panel->object());
  if (auto it = std::find(side.begin(), side.end(), object); it != side.end()) side.erase(it);
  const engine::Handle<vr::Grabbable> grabbable(panel);
  if (auto it = std::find(placedModulesTotal.begin(), placedModulesTotal.end(), grabbable);
      it != placedModulesTotal.end()) {
    placedModulesTotal.erase(it);
  }
  ActivateSingleObjectParticles(&panel->object(), false);
  // Kept as designed: lowered even when the panel was never listed.
  placedModules -= 1.0f;
}

// --- day parts, stop and reset

void EnergyManagement::Morning() {
  excessCharge = 0.0f;
  morning = true;
  earlyMorning = false;
}

void EnergyManagement::Midday() {
  midday = true;
  morning = false;
}

void EnergyManagement::Afternoon() {
  afternoon = true;
  midday = false;
}

void EnergyManagement::Night() {
  night = true;
  afternoon = false;
  if (LineController* lines = Need(_lineController, "_lineController")) lines->SolarConnectionsColorReset();
  production = 0.0f;
  // East panels are left to the hourly colouring; the bar follows at the next step.
  ActivateParticles(modulesWest, false);
  ActivateParticles(modulesNorth, false);
  ActivateParticles(modulesSouth, false);
}

void EnergyManagement::StopSimulation() {
  night = false;
  excessCharge = charge;
  log().InfoFormat("Soviel ist uebrig: {}", Culture::Default(excessCharge));
  if (engine::SceneObject* shown = Need(returnedPower, "returnedPower")) shown->SetActive(true);
}

void EnergyManagement::ResetSimulation() {
  currentUsageTV = 0.0f;
  tvActive = false;
  ChangeMaterial(meshRenderersTV, Need(componentIdle, "componentIdle"));
  currentUsageOven = 0.0f;
  ovenActive = false;
  ChangeMaterial(meshRenderersOven, Need(componentIdle, "componentIdle"));
  currentUsageWasher = 0.0f;
  washerActive = false;
  ChangeMaterial(meshRenderersWasher, Need(componentIdle, "componentIdle"));

  usage = 0.0f;
  currentUsageLoadingPole = 0.0f;
  chargeOverflow = false;
  for (size_t i = 0; i < lights.size(); ++i) LightInactive(static_cast<int>(i));
  currentUsageLight = 0.0f;
  morning = false;
  midday = false;
  afternoon = false;
  night = false;

  charge = 0.0f;
  production = 0.0f;
  productionNorth = 0.0f;
  productionEast = 0.0f;
  productionWest = 0.0f;
  productionSouth = 0.0f;
  chargeCar = 0.0f;
  SetText(carChargeIndexKWH, "carChargeIndexKWH", Culture::F1(chargeCar));
  SetText(carChargeIndexPercent, "carChargeIndexPercent", "0%");
  BatteryCharge();
  SetText(chargeText, "chargeText", Culture::F1(charge));
  // Set directly: a running animation would otherwise finish at its old target.
  StopBarAnimation(productionBarRoutine_);
  StopBarAnimation(usageBarRoutine_);
  SetBarHeight(productionIndex, "productionIndex", 0.0f);
  SetBarHeight(usageIndex, "usageIndex", 0.0f);
  oldProduction = 0.0f;
  oldUsage = 0.0f;

  earlyMorning = true;
  if (engine::SceneObject* shown = Need(returnedPower, "returnedPower")) shown->SetActive(false);
  if (LineController* lines = Need(_lineController, "_lineController")) lines->SolarConnectionsColorReset();
  ActivateParticles(modulesNorth, false);
  ActivateParticles(modulesEast, false);
  ActivateParticles(modulesWest, false);
  ActivateParticles(modulesSouth, false);
}

}  // namespace energy
