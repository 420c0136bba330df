// The display side of EnergyManagement: bars, texts, the battery lid, devices, lamps, green supply and
// panel particles.

#include <algorithm>

#include "energy/energy_management.hpp"
#include "engine/culture.hpp"

namespace energy {

using engine::Culture;

namespace {

constexpr float kBarWidth = 0.9f;
constexpr float kEnergyBarScale = 3.2f;  // production and usage bars: height per kWh
constexpr float kChargeBarScale = 2.1f;
const glm::vec4 kGlassOn(286.5f, 157.5f, 0.0f, 1.5f);
const glm::vec4 kGlassOff(0.0f, 0.0f, 0.0f, 0.0f);

}  // namespace

// --- start

void EnergyManagement::OnStart() {
  // The value itself as height, without the display factor (all 0 at the start of a run).
  SetBarHeight(productionIndex, "productionIndex", production);
  SetBarHeight(usageIndex, "usageIndex", usage);
  SetBarHeight(chargeIndex, "chargeIndex", charge);
  if (engine::SceneObject* o = Need(tv, "tv")) CollectMeshRenderersRecursively(*o, meshRenderersTV);
  if (engine::SceneObject* o = Need(washer, "washer"))
    CollectMeshRenderersRecursively(*o, meshRenderersWasher);
  if (engine::SceneObject* o = Need(oven, "oven")) CollectMeshRenderersRecursively(*o, meshRenderersOven);
  for (size_t i = 0; i < lights.size(); ++i) {
    engine::SceneObject* lamp = Need(lights[i].light, LampField(i));
    engine::Renderer* renderer = lamp != nullptr ? lamp->Get<engine::Renderer>() : nullptr;
    if (lamp != nullptr && renderer == nullptr)
      log().Error("EnergyManagement: lamp " + std::to_string(i) + " has no renderer");
    meshRenderersLights.emplace_back(renderer);  // a missing entry keeps the indices of the others
  }
}

// Depth first, each object before its children, children in index order, inactive ones included.
void EnergyManagement::CollectMeshRenderersRecursively(engine::SceneObject& object, RendererList& list) {
  if (engine::Renderer* renderer = object.Get<engine::Renderer>()) list.emplace_back(renderer);
  for (size_t i = 0; i < object.childCount(); ++i) CollectMeshRenderersRecursively(*object.child(i), list);
}

// --- bars

void EnergyManagement::ProductionBar() {
  if (production == oldProduction) return;
  StartBarAnimation(productionBarRoutine_, oldProduction, production, transitionDurationProduction,
                    &EnergyManagement::AnimateProduction);
  oldProduction = production;
}

void EnergyManagement::DeviceUsage() {
  if (usage == oldUsage) return;
  StartBarAnimation(usageBarRoutine_, oldUsage, usage, transitionDurationUsage,
                    &EnergyManagement::AnimateUsage);
  oldUsage = usage;
}

void EnergyManagement::BatteryCharge() {
  if (charge == oldCharge) return;
  StartBarAnimation(chargeBarRoutine_, oldCharge, charge, transitionDurationCharge,
                    &EnergyManagement::AnimateCharge);
  oldCharge = charge;
}

// One animation per bar: the one still running would otherwise overwrite the new one every frame and finish
// at its old target.
void EnergyManagement::StartBarAnimation(engine::RoutineId& running, float oldValue, float newValue,
                                         float duration, BarUpdate update) {
  StopBarAnimation(running);
  running = StartRoutine(AnimateValue(oldValue, newValue, duration, update));
}

void EnergyManagement::StopBarAnimation(engine::RoutineId& running) {
  if (running != 0) StopRoutine(running);
  running = 0;
}

engine::Routine EnergyManagement::AnimateValue(float oldValue, float newValue, float animationDuration,
                                               BarUpdate update) {
  float timer = 0.0f;
  while (timer < animationDuration) {
    (this->*update)(oldValue + (newValue - oldValue) * std::clamp(timer / animationDuration, 0.0f, 1.0f));
    timer += FrameTime();
    co_await engine::NextFrame();
  }
  (this->*update)(newValue);
}

void EnergyManagement::AnimateProduction(float newValue) {
  // The balance value, not the animated one.
  if (production != productionTextValue_ || Culture::decimalSeparator != productionTextSeparator_) {
    SetText(productionText, "productionText", Culture::F1(production));
    productionTextValue_ = production;
    productionTextSeparator_ = Culture::decimalSeparator;
  }
  SetBarHeight(productionIndex, "productionIndex", newValue * kEnergyBarScale);
}

void EnergyManagement::AnimateUsage(float newValue) {
  SetBarHeight(usageIndex, "usageIndex", newValue * kEnergyBarScale);
}

void EnergyManagement::AnimateCharge(float newValue) {
  SetBarHeight(chargeIndex, "chargeIndex", newValue * kChargeBarScale);
}

void EnergyManagement::FlattenChargeBar() {
  StopBarAnimation(chargeBarRoutine_);
  SetBarHeight(chargeIndex, "chargeIndex", 0.0f);
}

void EnergyManagement::SetBarHeight(const engine::Handle<engine::SceneObject>& bar, const char* field,
                                    float height) {
  if (engine::SceneObject* o = Need(bar, field)) o->SetLocalScale(glm::vec3(kBarWidth, height, kBarWidth));
}

// --- texts

void EnergyManagement::ChargeAndUsageTexts() {
  SetText(chargeText, "chargeText", Culture::F1(charge));
  SetText(usageText, "usageText", Culture::F1(usage));
}

void EnergyManagement::CarTexts() {
  // The capped texts are fixed, whatever the culture.
  SetText(carChargeIndexKWH, "carChargeIndexKWH",
          chargeCar > 10.0f ? std::string("10,0") : Culture::F1(chargeCar));
  const float percent = chargeCar / 10.0f * 100.0f;
  SetText(carChargeIndexPercent, "carChargeIndexPercent",
          percent > 100.0f ? std::string("100%") : Culture::F0(percent) + "%");
}

void EnergyManagement::SetText(const engine::Handle<engine::TextLabel>& label, const char* field,
                               const std::string& text) {
  if (engine::TextLabel* l = Need(label, field)) l->text = text;
}

// --- green supply

void EnergyManagement::GreenEnergySupply() {
  const bool green = production > usage || charge > usage;
  engine::Material* m =
      green ? Need(componentGreenEnergy, "componentGreenEnergy") : Need(componentActive, "componentActive");
  if (m == nullptr) return;
  if (tvActive) ChangeMaterial(meshRenderersTV, m);
  if (ovenActive) ChangeMaterial(meshRenderersOven, m);
  if (washerActive) ChangeMaterial(meshRenderersWasher, m);
  for (size_t i = 0; i < lights.size() && i < meshRenderersLights.size(); ++i) {
    if (!lights[i].active) continue;
    if (engine::Renderer* r = meshRenderersLights[i].Get()) r->SetMaterial(m);
  }
}

// --- battery lid

void EnergyManagement::OpenBattery() {
  if (engine::Animator* lid = Need(chargeBatteryTop, "chargeBatteryTop")) {
    lid->SetEnabled(true);
    lid->SetBool("Open?", true);
  }
}

// A close that began shortly before a new opening still clears the flag when its wait ends.
engine::Routine EnergyManagement::CloseBattery() {
  co_await engine::Wait(0.75);
  if (engine::Animator* lid = Need(chargeBatteryTop, "chargeBatteryTop")) lid->SetBool("Open?", false);
}

// --- devices

void EnergyManagement::TVActive() {
  tvActive = true;
  currentUsageTV = usageTV;
  ChangeMaterial(meshRenderersTV, Need(componentActive, "componentActive"));
}

void EnergyManagement::OvenActive() {
  ovenActive = true;
  currentUsageOven = usageOven;
  ChangeMaterial(meshRenderersOven, Need(componentActive, "componentActive"));
}

void EnergyManagement::WasherActive() {
  washerActive = true;
  currentUsageWasher = usageWasher;
  ChangeMaterial(meshRenderersWasher, Need(componentActive, "componentActive"));
}

void EnergyManagement::TVInactive() {
  currentUsageTV = 0.0f;
  tvActive = false;
  ChangeMaterial(meshRenderersTV, Need(componentIdle, "componentIdle"));
}

void EnergyManagement::OvenInactive() {
  currentUsageOven = 0.0f;
  ovenActive = false;
  ChangeMaterial(meshRenderersOven, Need(componentIdle, "componentIdle"));
}

void EnergyManagement::WasherInactive() {
  currentUsageWasher = 0.0f;
  washerActive = false;
  ChangeMaterial(meshRenderersWasher, Need(componentIdle, "componentIdle"));
}

void EnergyManagement::ChangeMaterial(const RendererList& renderers, engine::Material* material) {
  if (material == nullptr) return;
  for (const auto& h : renderers) {
    if (engine::Renderer* r = h.Get()) r->SetMaterial(material);
  }
}

// --- lamps

std::string EnergyManagement::LampField(size_t index) {
  return "lights[" + std::to_string(index) + "].light";
}

EnergyManagement::HouseLight* EnergyManagement::Lamp(int lightIndex, const char* operation) {
  if (lightIndex < 0 || static_cast<size_t>(lightIndex) >= lights.size()) {
    log().Error(std::string("EnergyManagement: ") + operation + " for lamp " + std::to_string(lightIndex) +
                ", but there are " + std::to_string(lights.size()));
    return nullptr;
  }
  return &lights[static_cast<size_t>(lightIndex)];
}

void EnergyManagement::LightActive(int lightIndex) {
  HouseLight* lamp = Lamp(lightIndex, "LightActive");
  if (lamp == nullptr) return;
  lamp->active = true;
  currentUsageLight = static_cast<float>(LampsOn()) * usageLight;
  SetLamp(*lamp, true, Need(componentActive, "componentActive"));
}

void EnergyManagement::LightInactive(int lightIndex) {
  HouseLight* lamp = Lamp(lightIndex, "LightInactive");
  if (lamp == nullptr) return;
  lamp->active = false;
  currentUsageLight = static_cast<float>(LampsOn()) * usageLight;
  SetLamp(*lamp, false, Need(lightIdle, "lightIdle"));
}

// The lamp load is counted, not added up and taken away again: with every lamp off it is exactly 0, so
// rounding leaves no grid import behind.
int EnergyManagement::LampsOn() const {
  return static_cast<int>(
      std::count_if(lights.begin(), lights.end(), [](const HouseLight& l) { return l.active; }));
}

// The light source, the body material and the glass emission. The lamp renderer gets its own copies of its
// other materials, as a copy of the list assigned back gives it.
void EnergyManagement::SetLamp(HouseLight& lamp, bool on, engine::Material* body) {
  engine::SceneObject* object = lamp.light.Get();
  if (object == nullptr) {
    ReportMissing(LampField(static_cast<size_t>(&lamp - lights.data())));
    return;
  }
  if (engine::SceneObject* source = object->child(0)) {
    source->SetActive(on);
  } else {
    log().Error("EnergyManagement: lamp '" + object->name() + "' has no light source");
  }
  engine::Renderer* renderer = object->Get<engine::Renderer>();
  if (renderer == nullptr || renderer->materialCount() < 2) {
    log().Error("EnergyManagement: lamp '" + object->name() + "' needs a renderer with two materials");
    return;
  }
  if (body != nullptr) {
    // As copying the list, putting the body in first and assigning it back: the lamp keeps its own copies of
    // the others, without making a copy of the first that would be dropped at once.
    for (size_t i = 1; i < renderer->materialCount(); ++i) renderer->InstanceMaterial(i);
    renderer->SetMaterial(body);
  }
  if (engine::Material* glass = renderer->NeedInstanceMaterial(1, "EnergyManagement", "lights"))
    glass->SetColor("_EmissionColor", on ? kGlassOn : kGlassOff);
}

// --- particles

void EnergyManagement::ActivateParticles(const ObjectList& panels, bool enabled) {
  for (const auto& h : panels) {
    if (engine::SceneObject* panel = h.Get()) ActivateSingleObjectParticles(panel, enabled);
  }
}

void EnergyManagement::ActivateSingleObjectParticles(engine::SceneObject* panel, bool enabled) {
  if (panel == nullptr) return;
  if (engine::ParticleEmitter* emitter = panel->FindActiveInChildren<engine::ParticleEmitter>()) {
    emitter->emitting = enabled;
  } else {
    log().Error("EnergyManagement: panel '" + panel->name() + "' has no particle emitter");
  }
}

}  // namespace energy
