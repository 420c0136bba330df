#include "energy/line_controller.hpp"

#include <iterator>
#include <string_view>

#include "energy/energy_management.hpp"
#include "energy/roof_sides.hpp"
#include "energy/story_flags.hpp"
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
  const char* field = nullptr;
  engine::Handle<engine::LineRenderer> LineController::*line = nullptr;  // nullptr: a lamp line
  size_t lampLine = 0;                                                   // index in lightConnections
  std::uint8_t devices = 0;                                              // Device bits
  std::uint8_t lamps = 0;                                                // bit i: lamp i
  bool anyLamp = false;
  bool overflowWithPole = false;
  bool overflow = false;
};

using L = LineController;

// In the order the lines are coloured.
const LineController::LoadLine LineController::kLoadLines[] = {
    {.field = "usageMain1",
     .line = &L::usageMain1,
     .devices = kTV | kWasher | kOven,
     .anyLamp = true,
     .overflowWithPole = true},
    {.field = "usageMain2", .line = &L::usageMain2, .devices = kTV | kWasher | kOven, .anyLamp = true},
    {.field = "usageSide", .line = &L::usageSide, .devices = kTV | kWasher, .lamps = Lamps({0, 1, 3, 4, 5})},
    {.field = "usageMain3", .line = &L::usageMain3, .devices = kWasher, .lamps = Lamps({5})},
    {.field = "usageMain4", .line = &L::usageMain4, .devices = kTV, .lamps = Lamps({0, 3, 4})},
    {.field = "usageMain5", .line = &L::usageMain5, .devices = kTV, .lamps = Lamps({3, 4})},
    {.field = "lightConnections[0]", .lampLine = 0, .lamps = Lamps({0})},
    {.field = "lightConnections[1]", .lampLine = 1, .lamps = Lamps({1})},
    {.field = "lightConnections[2]", .lampLine = 2, .lamps = Lamps({2})},
    {.field = "lightConnections[3]", .lampLine = 3, .lamps = Lamps({3})},
    {.field = "lightConnections[4]", .lampLine = 4, .lamps = Lamps({4})},
    {.field = "lightConnections[5]", .lampLine = 5, .lamps = Lamps({5})},
    {.field = "lightConnections[6]", .lampLine = 6, .lamps = Lamps({3, 4})},
    {.field = "usageTV", .line = &L::usageTV, .devices = kTV},
    {.field = "usageOven", .line = &L::usageOven, .devices = kOven},
    {.field = "usageWasher", .line = &L::usageWasher, .devices = kWasher},
    {.field = "usageLoadingPole_lr", .line = &L::usageLoadingPole_lr, .overflow = true},
};

// --- process-wide values

LineController::LineList& LineController::ActiveSolarConnections(size_t side) {
  static constexpr LineList* kLists[] = {&activeSolarConnectionsNorth, &activeSolarConnectionsEast,
                                         &activeSolarConnectionsWest, &activeSolarConnectionsSouth};
  return *kLists[side];
}

void LineController::SetFlowColor(engine::LineRenderer& line, const glm::vec4& color, std::string_view owner,
                                  std::string_view field) {
  // The line's own copy: every line keeps its own colour.
  if (engine::Material* material = line.NeedInstanceMaterial(0, owner, field))
    material->SetColor("_EmissionColor", color);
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
  engine::SceneObject* o = Need(object, field);
  return engine::Handle<engine::LineRenderer>(o != nullptr ? o->Get<engine::LineRenderer>() : nullptr);
}

void LineController::OnEnable() {
  if (vr::GrabManager* grabs = vr::GrabManager::Required(*this))
    grabs->objectPlaced.Subscribe(*this, &LineController::GrabManager_Placed);
}

void LineController::OnFrame() {
  const EnergyManagement* em = Need(_energyManagement, "_energyManagement");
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
  Recolor(mainLine_lr, "mainLine_lr", production, &paints_[kMainLine]);
  Recolor(solarSP_lr, "solarSP_lr", production, &paints_[kSolarSP]);
  const bool flow =
      em.production > 0.0f || (em.charge > 0.0f && em.usage > 0.0f) || em.outsideConnectionActiveOut;
  Recolor(spWR_lr, "spWR_lr", flow ? kGreen : kWhite, &paints_[kSpWR]);
  Recolor(wrZRZ_lr, "wrZRZ_lr", flow ? kGreen : kWhite, &paints_[kWrZRZ]);
}

void LineController::ComponentConnectionsStates(const EnergyManagement& em) {
  Show(spWR, "spWR", wechselrichterPlaced && em.placedModules > 0.0f);
  Show(wrZRZ, "wrZRZ", wechselrichterPlaced);
  // Import wins over export; the grid line itself always stays as the scene set it.
  const glm::vec4& grid = em.outsideConnectionActiveIn    ? kRed
                          : em.outsideConnectionActiveOut ? kGreen
                                                          : kWhite;
  Recolor(outsideConnection_lr, "outsideConnection_lr", grid, &paints_[kOutsideConnection]);
}

bool LineController::GreenSupply(const EnergyManagement& em) const {
  return StoryFlags::solarPanelsConnected && (em.production > em.usage || em.charge > em.usage);
}

void LineController::UsageLineStates(const EnergyManagement& em) {
  isAnyActive = false;
  std::uint8_t lamps = 0;
  for (size_t i = 0; i < em.lights.size(); ++i) {
    if (!em.lights[i].active) continue;
    isAnyActive = true;
    if (i < kWiredLamps) lamps = static_cast<std::uint8_t>(lamps | (1u << i));
  }
  if (em.lights.size() < kWiredLamps) ReportOnce("_energyManagement.lights has fewer than 6 lamps");
  if (lightConnections.size() < kLampLines) ReportOnce("lightConnections has fewer than 7 lines");

  const std::uint8_t devices = static_cast<std::uint8_t>(
      (em.tvActive ? kTV : 0) | (em.washerActive ? kWasher : 0) | (em.ovenActive ? kOven : 0));
  const bool green = GreenSupply(em);
  static_assert(std::size(kLoadLines) + kFixedLines == kPaintedLines);
  Paint* paint = &paints_[kFixedLines];
  for (const LoadLine& row : kLoadLines) {
    const bool load = (row.devices & devices) != 0 || (row.lamps & lamps) != 0 ||
                      (row.anyLamp && isAnyActive) ||
                      (row.overflowWithPole && em.chargeOverflow && loadingPolePlaced) ||
                      (row.overflow && em.chargeOverflow);
    const bool lampLine = row.line == nullptr;
    const glm::vec4& unsupplied = lampLine ? kLightRed : kRed;
    const glm::vec4& color = !load ? kWhite : green ? kGreen : unsupplied;
    if (!lampLine) {
      Recolor(this->*row.line, row.field, color, paint);
    } else if (row.lampLine < lightConnections.size()) {
      Recolor(lightConnections[row.lampLine], row.field, color, paint);
    }
    ++paint;
  }
  Show(usageLoadingPole, "usageLoadingPole", loadingPolePlaced);
}

// --- panel connection lines

void LineController::SolarConnectionsColoring() {
  EnergyManagement* em = Need(_energyManagement, "_energyManagement");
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
                             const glm::vec4& color, Paint* paint) {
  Recolor(Need(line, field), field, color, paint);
}

void LineController::Recolor(engine::LineRenderer* line, const char* field, const glm::vec4& color,
                             Paint* paint) {
  if (line == nullptr) return;
  if (paint == nullptr) {
    SetFlowColor(*line, color, "LineController", field);
    return;
  }
  // Unchanged since the last paint: the slot still holds the painted copy (so it is alive), unset since.
  const engine::Material* painted = paint->material;
  if (painted != nullptr && line->sharedMaterial(0) == painted && paint->stamp == painted->stamp() &&
      paint->color == color) {
    return;
  }
  engine::Material* material = line->NeedInstanceMaterial(0, "LineController", field);
  if (material == nullptr) return;
  material->SetColor("_EmissionColor", color);
  *paint = {material, material->stamp(), color};
}

void LineController::Show(const engine::Handle<engine::SceneObject>& object, const char* field, bool shown) {
  if (engine::SceneObject* o = Need(object, field)) o->SetActive(shown);
}

}  // namespace energy
