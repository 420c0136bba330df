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
  // Adds the balance to the house object (a subclass, for a benchmark); null: EnergyManagement.
  std::function<energy::EnergyManagement&(SceneObject&)> addBalance{};
};

struct House {
  Handle<SceneObject> root;
  Handle<energy::EnergyManagement> energy;
  Handle<energy::LineController> lines;                  // missing without displays
  std::vector<Handle<vr::PlacementAnchor>> roofAnchors;  // north, east, west, south; three each
  Handle<vr::PlacementAnchor> chargingStationAnchor;
  std::vector<Lamp> lamps;
};

// The anchor's object is "Anchor <tag> <index>" under "House/Roof" (or "House/Utility").
House BuildHouse(engine::Scene& scene, const HouseDef& def = {});

}  // namespace scenes::story
