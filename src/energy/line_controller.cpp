#include "energy/line_controller.hpp"

#include <string_view>

#include "energy/energy_management.hpp"
#include "energy/roof_sides.hpp"
#include "engine/engine.hpp"
#include "story/story_flags.hpp"
#include "vr/grab_manager.hpp"
#include "vr/grabbable.hpp"
#include "vr/placement_anchor.hpp"

namespace energy {

namespace {

enum Device : std::uint8_t { kTV = 1, kWasher = 2, kOven = 4 };

constexpr std::uint8_t Lamps(std::initializer_list<int> lamps) {
  std::uint8_t mask = 0;
  for (int i : lamps) mask = static_cast<std::uint8_t>(mask | (1u << i));
  return mask;
}

constexpr size_t kLampLines = 7;  // one per lamp, then the one lamps 3 and 4 share
constexpr size_t kWiredLamps = 6;

// The components locked on their anchors, by anchor tag; each tag is tested on its own.
struct PlacementFlag {
  std::string_view tag;
  bool* flag;
};
constexpr PlacementFlag kPlacementFlags[] = {
    {"Speicher", &LineController::speicherPlaced},
    {"Wechselrichter", &LineController::wechselrichterPlaced},
    {"Ladestation", &LineController::loadingPolePlaced},
    {"LoadingCable", &LineController::loadingCablePlaced},
};

}  // namespace

// One load line of the house wiring and when it carries a load: a device of `devices` on, a lamp of `lamps`
// on, any lamp on, battery overflow with the charging station placed, or battery overflow alone. Lamp
// lines are the entries of `lightConnections`; they show light red where the others show red.
struct LineController::LoadLine {
  const char* field;
  engine::Handle<engine::LineRenderer> LineController::*line;  // nullptr: lightConnections[lampLine]
  size_t lampLine;
  std::uint8_t devices;
  std::uint8_t lamps;
  bool anyLamp;
  bool overflowWithPole;
  bool overflow;
};

// In the order the lines are coloured.
const LineController::LoadLine LineController::kLoadLines[] = {
    {"usageMain1", &LineController::usageMain1, 0, kTV | kWasher | kOven, 0, true, true, false},
    {"usageMain2", &LineController::usageMain2, 0, kTV | kWasher | kOven, 0, true, false, false},
    {"usageSide", &LineController::usageSide, 0, kTV | kWasher, Lamps({0, 1, 3, 4, 5}), false, false, false},
    {"usageMain3", &LineController::usageMain3, 0, kWasher, Lamps({5}), false, false, false},
    {"usageMain4", &LineController::usageMain4, 0, kTV, Lamps({0, 3, 4}), false, false, false},
    {"usageMain5", &LineController::usageMain5, 0, kTV, Lamps({3, 4}), false, false, false},
    {"lightConnections", nullptr, 0, 0, Lamps({0}), false, false, false},
    {"lightConnections", nullptr, 1, 0, Lamps({1}), false, false, false},
    {"lightConnections", nullptr, 2, 0, Lamps({2}), false, false, false},
    {"lightConnections", nullptr, 3, 0, Lamps({3}), false, false, false},
    {"lightConnections", nullptr, 4, 0, Lamps({4}), false, false, false},
    {"lightConnections", nullptr, 5, 0, Lamps({5}), false, false, false},
    {"lightConnections", nullptr, 6, 0, Lamps({3, 4}), false, false, false},
    {"usageTV", &LineController::usageTV, 0, kTV, 0, false, false, false},
    {"usageOven", &LineController::usageOven, 0, kOven, 0, false, false, false},
    {"usageWasher", &LineController::usageWasher, 0, kWasher, 0, false, false, false},
    {"usageLoadingPole_lr", &LineController::usageLoadingPole_lr, 0, 0, 0, false, false, true},
};

// --- process-wide values

void LineController::ResetForTests() {
  ClearProcessWideValues();
  isAnyActive = false;
}

void LineController::ClearProcessWideValues() {
  for (const PlacementFlag& p : kPlacementFlags) *p.flag = false;
  for (size_t side = 0; side < kRoofSides.size(); ++side) ActiveSolarConnections(side).clear();
}

LineController::LineList& LineController::ActiveSolarConnections(size_t side) {
  static constexpr LineList* kLists[] = {&activeSolarConnectionsNorth, &activeSolarConnectionsEast,
                                         &activeSolarConnectionsWest, &activeSolarConnectionsSouth};
  return *kLists[side];
}

bool LineController::SetFlowColor(engine::LineRenderer& line, const glm::vec4& color) {
  // The line's own copy: every line keeps its own colour.
  engine::Material* material = line.InstanceMaterial(0);
  if (material == nullptr) return false;
  material->SetColor("_EmissionColor", color);
  return true;
}

// --- lifecycle

void LineController::OnStart() {
  mainLine_lr = LineOn(mainLine, "mainLine");
  solarSP_lr = LineOn(solarSP, "solarSP");
  spWR_lr = LineOn(spWR, "spWR");
  wrZRZ_lr = LineOn(wrZRZ, "wrZRZ");
  usageLoadingPole_lr = LineOn(usageLoadingPole, "usageLoadingPole");
  outsideConnection_lr = LineOn(outsideConnection, "outsideConnection");
}

// A line renderer that is missing is reported when the line is first coloured.
engine::Handle<engine::LineRenderer> LineController::LineOn(const engine::Handle<engine::SceneObject>& object,
                                                            const char* field) {
  engine::SceneObject* o = missing_.Need(engine().log(), object, field);
  return engine::Handle<engine::LineRenderer>(o != nullptr ? o->Get<engine::LineRenderer>() : nullptr);
}

void LineController::OnEnable() {
  if (vr::GrabManager* grabs = vr::GrabManager::Required(scene(), "LineController"))
    grabs->objectPlaced.Subscribe(*this, &LineController::GrabManager_Placed);
}

void LineController::OnFrame() {
  const EnergyManagement* em = missing_.Need(engine().log(), _energyManagement, "_energyManagement");
  if (em == nullptr) return;
  ProductionLineStates(*em);
  ComponentConnectionsStates(*em);
  UsageLineStates(*em);
}

// --- placement flags

void LineController::GrabManager_Placed(vr::GrabManager& /*sender*/, const vr::GrabEvent& e) {
  vr::PlacementAnchor* anchor = e.anchor.Get();
  if (anchor == nullptr) return;
  for (const PlacementFlag& p : kPlacementFlags) {
    if (anchor->tag() != p.tag) continue;
    *p.flag = true;
    // Locked for the rest of the run: nothing enables the anchor or the grabbable flag again.
    if (vr::Grabbable* component = e.grabbable.Get()) component->grabbable = false;
    anchor->SetEnabled(false);
  }
}

// --- the fixed lines

void LineController::ProductionLineStates(const EnergyManagement& em) {
  Show(solarSP, "solarSP", wechselrichterPlaced && em.placedModules > 0.0f);
  Show(mainLine, "mainLine", em.placedModules > 0.0f);
  const glm::vec4& production = em.production > 0.0f ? kGreen : kWhite;
  Recolor(mainLine_lr, "mainLine_lr", production);
  Recolor(solarSP_lr, "solarSP_lr", production);
  const bool flow =
      em.production > 0.0f || (em.charge > 0.0f && em.usage > 0.0f) || em.outsideConnectionActiveOut;
  Recolor(spWR_lr, "spWR_lr", flow ? kGreen : kWhite);
  Recolor(wrZRZ_lr, "wrZRZ_lr", flow ? kGreen : kWhite);
}

void LineController::ComponentConnectionsStates(const EnergyManagement& em) {
  Show(spWR, "spWR", wechselrichterPlaced && em.placedModules > 0.0f);
  Show(wrZRZ, "wrZRZ", wechselrichterPlaced);
  // Import wins over export; the grid line itself always stays as the scene set it.
  const glm::vec4& grid = em.outsideConnectionActiveIn    ? kRed
                          : em.outsideConnectionActiveOut ? kGreen
                                                          : kWhite;
  Recolor(outsideConnection_lr, "outsideConnection_lr", grid);
}

bool LineController::GreenSupply(const EnergyManagement& em) const {
  return story::StoryFlags::solarPanelsConnected && (em.production > em.usage || em.charge > em.usage);
}

void LineController::UsageLineStates(const EnergyManagement& em) {
  isAnyActive = false;
  std::uint8_t lamps = 0;
  for (size_t i = 0; i < em.lights.size(); ++i) {
    if (!em.lights[i].active) continue;
    isAnyActive = true;
    if (i < kWiredLamps) lamps = static_cast<std::uint8_t>(lamps | (1u << i));
  }
  if (em.lights.size() < kWiredLamps)
    missing_.Report(engine().log(), "_energyManagement.lights", "has fewer than 6 lamps");
  if (lightConnections.size() < kLampLines)
    missing_.Report(engine().log(), "lightConnections", "has fewer than 7 lines");

  const std::uint8_t devices = static_cast<std::uint8_t>(
      (em.tvActive ? kTV : 0) | (em.washerActive ? kWasher : 0) | (em.ovenActive ? kOven : 0));
  const bool green = GreenSupply(em);
  for (const LoadLine& row : kLoadLines) {
    const bool load = (row.devices & devices) != 0 || (row.lamps & lamps) != 0 ||
                      (row.anyLamp && isAnyActive) ||
                      (row.overflowWithPole && em.chargeOverflow && loadingPolePlaced) ||
                      (row.overflow && em.chargeOverflow);
    const bool lampLine = row.line == nullptr;
    const glm::vec4& unsupplied = lampLine ? kLightRed : kRed;
    const glm::vec4& color = !load ? kWhite : green ? kGreen : unsupplied;
    if (!lampLine) {
      Recolor(this->*row.line, row.field, color);
    } else if (row.lampLine < lightConnections.size()) {
      Recolor(lightConnections[row.lampLine], row.field, color);
    }
  }
  Show(usageLoadingPole, "usageLoadingPole", loadingPolePlaced);
}

// --- panel connection lines

void LineController::SolarConnectionsColoring() {
  EnergyManagement* em = missing_.Need(engine().log(), _energyManagement, "_energyManagement");
  if (em == nullptr) return;
  for (size_t side = 0; side < kRoofSides.size(); ++side) {
    const bool producing = kRoofSides[side].ProducesIn(EnergyManagement::morning, EnergyManagement::midday,
                                                       EnergyManagement::afternoon) &&
                           em->production > 0.0f;
    // The particles are switched once per registered line, and not at all without one.
    for (const auto& line : ActiveSolarConnections(side)) {
      Recolor(line.Get(), "activeSolarConnections", producing ? kGreen : kWhite);
      em->ActivateParticles(em->Modules(side), producing);
    }
  }
}

void LineController::SolarConnectionsColorReset() {
  for (size_t side = 0; side < kRoofSides.size(); ++side) {
    for (const auto& line : ActiveSolarConnections(side))
      Recolor(line.Get(), "activeSolarConnections", kWhite);
  }
}

// --- helpers

void LineController::Recolor(const engine::Handle<engine::LineRenderer>& line, const char* field,
                             const glm::vec4& color) {
  Recolor(missing_.Need(engine().log(), line, field), field, color);
}

void LineController::Recolor(engine::LineRenderer* line, const char* field, const glm::vec4& color) {
  if (line != nullptr && !SetFlowColor(*line, color))
    missing_.Report(engine().log(), field, "has a line without a material");
}

void LineController::Show(const engine::Handle<engine::SceneObject>& object, const char* field, bool shown) {
  if (engine::SceneObject* o = missing_.Need(engine().log(), object, field)) o->SetActive(shown);
}

}  // namespace energy
