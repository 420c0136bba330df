#pragma once

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <string_view>
#include <vector>

#include "engine/handle.hpp"
#include "engine/process_wide.hpp"
#include "engine/renderer.hpp"
#include "engine/scene_object.hpp"
#include "engine/script.hpp"
#include "vr/grab_event.hpp"

namespace vr {
class GrabManager;
}  // namespace vr

namespace energy {

class EnergyManagement;

// The energy-flow lines of the house model. Every frame it shows, hides and colours the fixed lines from the
// energy balance: production from the roof via the battery store (SP) and the inverter (WR) to the
// bidirectional meter (ZRZ), the grid connection and the house wiring to the devices, lamps and charging
// station. Once per simulated hour it recolours the panel connection lines of each roof side. It also owns
// the placement flags of the inverter, battery store, charging station and charging cable, and locks those
// components on their anchors when they are placed.
class LineController : public engine::Script {
 public:
  std::string ErrorOwner() const override { return "LineController"; }

  using LineList = std::vector<engine::Handle<engine::LineRenderer>>;

  // Flow colours, set as the "_EmissionColor" of a line's own material.
  static constexpr glm::vec4 kGreen{1.0f, 19.1f, 0.0f, 0.1f};         // flow from green energy
  static constexpr glm::vec4 kWhite{3.0f, 3.0f, 3.0f, 3.0f};          // no flow
  static constexpr glm::vec4 kRed{38.2f, 0.0f, 0.0f, 0.2f};           // a load without green supply
  static constexpr glm::vec4 kLightRed{72.58f, 26.98f, 0.0f, 0.38f};  // the same, for lamp lines

  engine::Handle<EnergyManagement> _energyManagement;
  engine::Handle<engine::SceneObject> mainLine;
  engine::Handle<engine::SceneObject> solarLR;  // not used
  engine::Handle<engine::SceneObject> solarSP;
  engine::Handle<engine::SceneObject> spWR;
  engine::Handle<engine::SceneObject> wrZRZ;
  // Connection lines of the placed panels per roof side, in registration order; filled and emptied by the
  // lines themselves (RegisterSolarConnection).
  static inline LineList activeSolarConnectionsNorth;
  static inline LineList activeSolarConnectionsEast;
  static inline LineList activeSolarConnectionsWest;
  static inline LineList activeSolarConnectionsSouth;
  engine::Handle<engine::LineRenderer> mainLine_lr;  // taken at start from the objects above
  engine::Handle<engine::LineRenderer> solarSP_lr;
  engine::Handle<engine::LineRenderer> spWR_lr;
  engine::Handle<engine::LineRenderer> wrZRZ_lr;
  engine::Handle<engine::LineRenderer> usageMain1;
  engine::Handle<engine::LineRenderer> usageMain2;
  engine::Handle<engine::LineRenderer> usageSide;
  engine::Handle<engine::LineRenderer> usageMain3;
  engine::Handle<engine::LineRenderer> usageMain4;
  engine::Handle<engine::LineRenderer> usageMain5;
  engine::Handle<engine::LineRenderer> usageOven;
  engine::Handle<engine::LineRenderer> usageTV;
  engine::Handle<engine::LineRenderer> usageWasher;
  engine::Handle<engine::SceneObject> usageLoadingPole;
  engine::Handle<engine::LineRenderer> usageLoadingPole_lr;  // taken at start
  engine::Handle<engine::SceneObject> outsideConnection;
  engine::Handle<engine::LineRenderer> outsideConnection_lr;  // taken at start
  // Entries 0 to 5: the lines of lamps 0 to 5; entry 6: the line shared by lamps 3 and 4.
  LineList lightConnections;
  // Placement flags: set when the component is placed, cleared only by the run's reset.
  static inline bool loadingPolePlaced = false;
  static inline bool speicherPlaced = false;
  static inline bool wechselrichterPlaced = false;
  static inline bool loadingCablePlaced = false;
  static inline bool isAnyActive = false;  // some lamp is on; rewritten every frame
  static inline const engine::ProcessWide processWide_{
      "LineController",
      {
          {"activeSolarConnectionsNorth", activeSolarConnectionsNorth, engine::RunReset::Clears},
          {"activeSolarConnectionsEast", activeSolarConnectionsEast, engine::RunReset::Clears},
          {"activeSolarConnectionsWest", activeSolarConnectionsWest, engine::RunReset::Clears},
          {"activeSolarConnectionsSouth", activeSolarConnectionsSouth, engine::RunReset::Clears},
          {"loadingPolePlaced", loadingPolePlaced, engine::RunReset::Clears},
          {"speicherPlaced", speicherPlaced, engine::RunReset::Clears},
          {"wechselrichterPlaced", wechselrichterPlaced, engine::RunReset::Clears},
          {"loadingCablePlaced", loadingCablePlaced, engine::RunReset::Clears},
          {"isAnyActive", isAnyActive, engine::RunReset::Keeps},
      }};

  // The connection-line list of a roof side, by its index in kRoofSides.
  static LineList& ActiveSolarConnections(size_t side);
  // Sets the flow colour on the line's own material. A line without one is skipped and reported once, in
  // the name of `owner` and its `field`.
  static void SetFlowColor(engine::LineRenderer& line, const glm::vec4& color, std::string_view owner,
                           std::string_view field);

  // Once per simulated hour, after the balance: each roof side's connection lines green and its panel
  // particles on while the side produces, else white and off (once per registered line).
  void SolarConnectionsColoring();
  // Every connection line white; particles stay.
  void SolarConnectionsColorReset();

 protected:
  void OnStart() override;
  void OnEnable() override;
  void OnFrame() override;

 private:
  struct LoadLine;
  static const LoadLine kLoadLines[];

  void GrabManager_Placed(vr::GrabManager& sender, const vr::GrabEvent& e);
  void ProductionLineStates(const EnergyManagement& em);
  void ComponentConnectionsStates(const EnergyManagement& em);
  void UsageLineStates(const EnergyManagement& em);
  bool GreenSupply(const EnergyManagement& em) const;

  // What a line of the frame's colouring was last given: the same colour on a copy that still shows the
  // stamp it had then is not set again.
  struct Paint {
    const engine::Material* material = nullptr;
    std::uint64_t stamp = 0;
    glm::vec4 color{0.0f};
  };
  // The fixed lines and then the load lines, in the order they are coloured.
  enum FixedLine : std::uint8_t { kMainLine, kSolarSP, kSpWR, kWrZRZ, kOutsideConnection, kFixedLines };
  static constexpr size_t kPaintedLines = kFixedLines + 17;
  std::array<Paint, kPaintedLines> paints_{};

  // The flow colour of one line; a missing line is reported once per field, a missing material once per line.
  void Recolor(engine::LineRenderer* line, const char* field, const glm::vec4& color, Paint* paint = nullptr);
  void Recolor(const engine::Handle<engine::LineRenderer>& line, const char* field, const glm::vec4& color,
               Paint* paint = nullptr);
  void Show(const engine::Handle<engine::SceneObject>& object, const char* field, bool shown);
  engine::Handle<engine::LineRenderer> LineOn(const engine::Handle<engine::SceneObject>& object,
                                              const char* field);
};

}  // namespace energy
