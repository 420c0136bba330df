#pragma once

#include <functional>
#include <string>
#include <vector>

#include "energy/energy_management.hpp"
#include "energy/line_controller.hpp"
#include "scenes/builders.hpp"

namespace scenes::story {

// The placement tag of the solar panels; the roof anchors take nothing else. Every other component's
// placement tag is the tag of the anchor it is for.
inline constexpr const char* kSolarPanelTag = "Solar";

// The house model of the story scene: "House" with the energy balance, "Roof" with three anchors per roof
// side and "Utility" with the charging-station anchor, the bars, texts, battery lid, returned-power display,
// devices, lamps and the line display.
// Scene data: each anchor takes only its component, the roof anchors the panels' kSolarPanelTag, the
// charging station's anchor "Ladestation". In the story's house (hiddenUntilShown, pulsator) the battery
// display and an energy-display frame start hidden, and the utility room has a pulsing marker.
struct HouseDef {
  // kWh per simulated hour, kWh
  float usageTV = 0.5f;
  float usageWasher = 1.2f;
  float usageOven = 2.0f;
  float usageLight = 0.3f;
  float produceSolar = 1.5f;
  float batteryCapacity = 5.0f;
  float transitionDuration = 1.0f;  // seconds, all three bars
  bool displays = true;             // bars, texts, lid, devices, lamps and the line display
  // The story's reveals: the battery display "Battery" and the frame "EnergyDisplays" start hidden, each
  // with the animator the story triggers when it shows them (needs the displays).
  bool hiddenUntilShown = false;
  bool pulsator = false;  // "Utility/Pulsator": the utility room's pulsing marker, an animator
  // Adds the balance to the house object (a subclass, for a benchmark); null: EnergyManagement.
  std::function<energy::EnergyManagement&(SceneObject&)> addBalance{};
};

struct House {
  Handle<SceneObject> root;
  Handle<energy::EnergyManagement> energy;
  Handle<energy::LineController> lines;                  // missing without displays
  std::vector<Handle<vr::PlacementAnchor>> roofAnchors;  // north, east, west, south; three each
  Handle<SceneObject> utility;
  Handle<vr::PlacementAnchor> chargingStationAnchor;
  std::vector<Lamp> lamps;
  // Missing without displays:
  Handle<SceneObject> battery;          // the battery display, the balance's chargeBattery
  Handle<SceneObject> carPercentPanel;  // the car's charge in percent, hidden until the balance shows it
  Handle<SceneObject> carKWHPanel;      // and in kWh
  Handle<SceneObject> energyDisplays;   // missing without hiddenUntilShown
  Handle<engine::Animator> pulsator;    // missing without pulsator
};

// The anchor's object is "Anchor <tag> <index>" under "House/Roof" (or "House/Utility").
House BuildHouse(engine::Scene& scene, const HouseDef& def = {});

}  // namespace scenes::story
