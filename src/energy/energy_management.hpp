#pragma once

#include <vector>

#include "energy/line_controller.hpp"
#include "energy/roof_sides.hpp"
#include "engine/animator.hpp"
#include "engine/handle.hpp"
#include "engine/material.hpp"
#include "engine/presentation.hpp"
#include "engine/process_wide.hpp"
#include "engine/renderer.hpp"
#include "engine/routine.hpp"
#include "engine/scene_object.hpp"
#include "engine/script.hpp"
#include "engine/timeline.hpp"
#include "vr/grabbable.hpp"

namespace vr {
class GrabManager;
}  // namespace vr

namespace energy {

// The energy balance of the house model: panels per roof side, household loads, production by part of the
// day, battery charge and overflow, the car charge and the grid flags, stepped once per simulated hour of the
// day timeline. Also its displays: bars, texts, the battery lid, panel particles, devices and lamps.
// Energies are kWh per simulated hour. Every scene reference may be missing: the operation that needs it
// writes one error line for it and skips that part.
class EnergyManagement : public engine::Script {
 public:
  std::string ErrorOwner() const override { return "EnergyManagement"; }

  // One house lamp. The line display reads `active`.
  struct HouseLight {
    engine::Handle<engine::SceneObject> light;  // child 0 is its light source; renderer: body, glass
    bool active = false;
  };
  using RendererList = std::vector<engine::Handle<engine::Renderer>>;
  using ObjectList = std::vector<engine::Handle<engine::SceneObject>>;

  // --- scene values (kWh per simulated hour, kWh)
  float usageTV = 0.0f;
  float usageWasher = 0.0f;
  float usageOven = 0.0f;
  float usageLight = 0.0f;    // one lamp
  float produceSolar = 0.0f;  // one panel at yield factor 1
  float batteryCapacity = 0.0f;

  // --- the balance, read by the story and the line display
  float production = 0.0f;
  float charge = 0.0f;
  float chargeCar = 0.0f;
  float usage = 0.0f;
  float placedModules = 0.0f;  // a count held as a float; compared exactly
  ObjectList modulesNorth;
  ObjectList modulesEast;
  ObjectList modulesWest;
  ObjectList modulesSouth;
  // Every panel on a roof anchor, in placement order; the day cycle locks them while a day runs.
  static inline std::vector<engine::Handle<vr::Grabbable>> placedModulesTotal;

  // --- displays
  float transitionDurationProduction = 0.0f;  // seconds
  float transitionDurationUsage = 0.0f;       // seconds
  float transitionDurationCharge = 0.0f;      // seconds
  engine::Handle<engine::Animator> chargeBatteryTop;
  engine::Handle<engine::TimelinePlayer> daytimeCircleTimeline;
  engine::Handle<LineController> _lineController;
  engine::Handle<engine::TextLabel> productionText;
  engine::Handle<engine::TextLabel> usageText;
  engine::Handle<engine::TextLabel> chargeText;
  engine::Handle<engine::TextLabel> carChargeIndexKWH;
  engine::Handle<engine::TextLabel> carChargeIndexPercent;
  engine::Handle<engine::SceneObject> chargeBattery;
  engine::Handle<engine::SceneObject> productionIndex;
  engine::Handle<engine::SceneObject> usageIndex;
  engine::Handle<engine::SceneObject> chargeIndex;
  engine::Handle<engine::SceneObject> returnedPower;
  engine::Handle<engine::SceneObject> tv;
  engine::Handle<engine::SceneObject> oven;
  engine::Handle<engine::SceneObject> washer;
  engine::Material* componentActive = nullptr;
  engine::Material* componentGreenEnergy = nullptr;
  engine::Material* componentIdle = nullptr;
  engine::Material* lightIdle = nullptr;
  std::vector<HouseLight> lights;

  // --- flags
  bool chargeOverflow = false;
  bool outsideConnectionActiveOut = false;  // grid export
  bool outsideConnectionActiveIn = false;   // grid import
  bool tvActive = false;
  bool ovenActive = false;
  bool washerActive = false;
  // Day parts: not exclusive, each operation clears only the part before it.
  static inline bool earlyMorning = false;
  static inline bool morning = false;
  static inline bool midday = false;
  static inline bool afternoon = false;
  static inline bool night = false;
  // The run's reset empties the panel list; the day parts are the energy reset's.
  static inline const engine::ProcessWide processWide_{
      "EnergyManagement",
      {
          {"placedModulesTotal", placedModulesTotal, engine::RunReset::Clears},
          {"earlyMorning", earlyMorning, engine::RunReset::Keeps},
          {"morning", morning, engine::RunReset::Keeps},
          {"midday", midday, engine::RunReset::Keeps},
          {"afternoon", afternoon, engine::RunReset::Keeps},
          {"night", night, engine::RunReset::Keeps},
      }};

  // The panel list of a roof side, by its index in kRoofSides.
  ObjectList& Modules(size_t side);

  // --- day parts (timeline signals)
  void Morning();
  void Midday();
  void Afternoon();
  void Night();
  // Before each new day: keeps the leftover charge and shows it.
  void StopSimulation();
  // Everything off and empty, `earlyMorning` set; panels stay where they are.
  void ResetSimulation();

  // --- devices and lamps (timeline signals)
  void TVActive();
  void OvenActive();
  void WasherActive();
  void TVInactive();
  void OvenInactive();
  void WasherInactive();
  void LightActive(int lightIndex);
  void LightInactive(int lightIndex);
  // Puts `material` first on every renderer of the list.
  void ChangeMaterial(const RendererList& renderers, engine::Material* material);
  void ActivateParticles(const ObjectList& panels, bool enabled);
  void ActivateSingleObjectParticles(engine::SceneObject* panel, bool enabled);
  // The charge bar at zero height at once (the story, when it opens the battery store).
  void FlattenChargeBar();

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnStart() override;
  void OnFrame() override;

 private:
  using BarUpdate = void (EnergyManagement::*)(float);

  // --- balance
  void StepOnHourChange(const engine::TimelinePlayer& timeline);
  void SolarProduction();
  void ProduceIn(DayPart part, float& partProduction);
  void EnergyHandlingFixed();
  void ExcessHandling();
  void GrabManager_Placed(vr::GrabManager& sender, const vr::GrabEvent& e);
  void GrabManager_Removed(vr::GrabManager& sender, const vr::GrabEvent& e);
  // The production share of a roof side, by its index in kRoofSides.
  float& SideProduction(size_t side);
  bool SideProducesNow(size_t side) const;
  void ShowParentOf(const engine::Handle<engine::TextLabel>& label, const char* field);

  // --- displays
  void CollectMeshRenderersRecursively(engine::SceneObject& object, RendererList& list);
  void ProductionBar();
  void DeviceUsage();
  void BatteryCharge();
  void StartBarAnimation(engine::RoutineId& running, float oldValue, float newValue, float duration,
                         BarUpdate update);
  void StopBarAnimation(engine::RoutineId& running);
  engine::Routine AnimateValue(float oldValue, float newValue, float animationDuration, BarUpdate update);
  void AnimateProduction(float newValue);
  void AnimateUsage(float newValue);
  void AnimateCharge(float newValue);
  void SetBarHeight(const engine::Handle<engine::SceneObject>& bar, const char* field, float height);
  void ChargeAndUsageTexts();
  void CarTexts();
  void SetText(const engine::Handle<engine::TextLabel>& label, const char* field, const std::string& text);
  void GreenEnergySupply();
  void OpenBattery();
  engine::Routine CloseBattery();
  HouseLight* Lamp(int lightIndex, const char* operation);
  static std::string LampField(size_t index);  // "lights[3].light"
  void SetLamp(HouseLight& lamp, bool on, engine::Material* body);

  int LampsOn() const;

  // Loads of this hour (kWh); the loading pole's is what the car took in the previous step.
  float currentUsageTV = 0.0f;
  float currentUsageOven = 0.0f;
  float currentUsageWasher = 0.0f;
  float currentUsageLoadingPole = 0.0f;
  float currentUsageLight = 0.0f;
  float oldProduction = 0.0f;  // the value each bar was last sent to
  float oldCharge = 0.0f;
  float oldUsage = 0.0f;
  float excessCharge = 0.0f;  // charge at the last stop
  bool batteryOpen = false;
  bool previousBatteryOpen = false;
  float productionMorning = 0.0f;
  float productionMidday = 0.0f;
  float productionAfternoon = 0.0f;
  float productionNorth = 0.0f;
  float productionEast = 0.0f;
  float productionWest = 0.0f;
  float productionSouth = 0.0f;
  float lastInterval = 0.0f;  // hour index of the last step; never reset
  RendererList meshRenderersTV;
  RendererList meshRenderersOven;
  RendererList meshRenderersWasher;
  RendererList meshRenderersLights;  // entry i: the renderer of lamp i

  engine::RoutineId productionBarRoutine_ = 0;
  engine::RoutineId usageBarRoutine_ = 0;
  engine::RoutineId chargeBarRoutine_ = 0;
  // The production text is rewritten every animation frame; formatting allocates, so it is redone only when
  // the value or the culture changed.
  float productionTextValue_ = 0.0f;
  char productionTextSeparator_ = '\0';
};

}  // namespace energy
