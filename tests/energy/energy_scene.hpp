#pragma once

// A small house scene for the energy tests: the avatar with two grabbing hands, the grab manager, the day
// timeline, the roof and charging-station anchors, panels that can be placed on them, and the energy balance
// with its bars, texts, lid, devices and lamps. Every value is set here, as a scene would set it.

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "energy/charge_battery_fill.hpp"
#include "energy/energy_management.hpp"
#include "energy/line_controller.hpp"
#include "engine/culture.hpp"
#include "engine/engine.hpp"
#include "story/story_flags.hpp"
#include "vr/avatar.hpp"
#include "vr/avatar_fixture.hpp"
#include "vr/grab_manager.hpp"
#include "vr/grabbable.hpp"
#include "vr/grabber.hpp"
#include "vr/placement_anchor.hpp"
#include "vr/player_driver.hpp"

namespace energy_test {

using energy::EnergyManagement;
using engine::Handle;
using engine::SceneObject;

constexpr std::int64_t kSecond = 1000000;

inline std::int64_t Micros(double seconds) { return static_cast<std::int64_t>(seconds * 1e6 + 0.5); }

struct SceneOptions {
  double dayDuration = 240.0;  // seconds: 10 s per simulated hour
  engine::TimelinePlayer::EndBehaviour dayEnd = engine::TimelinePlayer::EndBehaviour::Hold;
  bool displays = true;  // bars, texts, lid, devices, lamps and the line display
  int panels = 8;
  size_t lamps = 6;
  float transitionDuration = 1.0f;                      // all three bars
  std::function<void(engine::Scene&)> extra = nullptr;  // more scene content, built last
};

class EnergyScene : public ::testing::Test {
 protected:
  static constexpr const char* kRoofTags[] = {"SolarNorth", "SolarEast", "SolarWest", "SolarSouth"};

  void SetUp() override {
    story::StoryFlags::ResetForTests();
    EnergyManagement::ResetForTests();
    engine::Culture::ResetForTests();
  }
  void TearDown() override {
    story::StoryFlags::ResetForTests();
    EnergyManagement::ResetForTests();
    engine::Culture::ResetForTests();
  }

  // Builds and loads the scene; `configure` sets further field values of the balance before callbacks start.
  void Load(SceneOptions options = {}, std::function<void(EnergyManagement&)> configure = nullptr) {
    options_ = options;
    engine_.RegisterScene(1, [this, configure](engine::Scene& scene) {
      Build(scene);
      if (configure) configure(*em_);
    });
    engine_.LoadSceneNow(1);
  }

  // --- frames
  void Frame(std::int64_t micros = 20000) { engine_.Step(micros); }
  void Frames(int count, std::int64_t micros = 20000) {
    for (int i = 0; i < count; ++i) Frame(micros);
  }

  // --- the player, through real grab events
  void Place(SceneObject& panel, SceneObject& anchor) {
    driver_.Grab(vr::HandSide::Right, *panel.Get<vr::Grabbable>());
    Frame();
    driver_.SetHandPosition(vr::HandSide::Right, anchor.position());
    Frame();
    driver_.LetGo(vr::HandSide::Right);
    Frame();
  }
  // Takes the panel off its anchor and drops it away from every anchor.
  void TakeOff(SceneObject& panel) {
    driver_.Grab(vr::HandSide::Right, *panel.Get<vr::Grabbable>());
    Frame();
    driver_.SetHandPosition(vr::HandSide::Right, glm::vec3(0.0f, 0.0f, -20.0f));
    Frame();
    driver_.LetGo(vr::HandSide::Right);
    Frame();
  }
  SceneObject& Anchor(const std::string& tag, int index = 0) {
    SceneObject* o = engine_.scene().Find("Anchor " + tag + " " + std::to_string(index));
    EXPECT_NE(o, nullptr) << tag;
    return *o;
  }
  SceneObject& Panel(int i) { return *panels_.at(static_cast<size_t>(i)).Get(); }
  engine::ParticleEmitter& Particles(int i) {
    return *Panel(i).FindActiveInChildren<engine::ParticleEmitter>();
  }

  // --- the log
  std::vector<std::string> LinesStartingWith(const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& l : engine_.log().lines()) {
      if (l.text.rfind(prefix, 0) == 0) out.push_back(l.text);
    }
    return out;
  }
  std::vector<std::string> Errors() {
    std::vector<std::string> out;
    for (const auto& l : engine_.log().lines()) {
      if (l.level == engine::DevLog::Level::Error) out.push_back(l.text);
    }
    return out;
  }
  size_t Steps() { return LinesStartingWith("PROD.: ").size(); }

  float BarHeight(const char* name) { return engine_.scene().Find(name)->localScale().y; }
  std::string Text(const char* name) { return engine_.scene().Find(name)->Get<engine::TextLabel>()->text; }
  engine::TimelinePlayer& Day() { return *day_.Get(); }
  EnergyManagement& Em() { return *em_.Get(); }
  engine::Renderer& RendererOf(const char* name) {
    return *engine_.scene().Find(name)->Get<engine::Renderer>();
  }

  // Shared materials: declared before the engine so that they outlive every renderer.
  engine::Material active_{"ComponentActive"};
  engine::Material green_{"ComponentGreenEnergy"};
  engine::Material idle_{"ComponentIdle"};
  engine::Material lightIdle_{"LightIdle"};
  engine::Material glass_{"LampGlass"};
  engine::Material screen_{"Screen"};

  engine::Engine engine_;
  vr::PlayerDriver driver_{engine_};
  SceneOptions options_;
  Handle<EnergyManagement> em_;
  Handle<engine::TimelinePlayer> day_;
  Handle<energy::LineController> lines_;
  std::vector<Handle<SceneObject>> panels_;

 private:
  void Build(engine::Scene& scene) {
    testkit::BuildAvatar(scene);

    SceneObject& timeline = scene.CreateObject("DayTimeline");
    auto& player = timeline.Add<engine::TimelinePlayer>();
    player.duration = options_.dayDuration;
    player.endBehaviour = options_.dayEnd;
    day_ = &player;

    // Three anchors per roof side, one for the charging station.
    for (size_t i = 0; i < 4; ++i) {
      for (int k = 0; k < 3; ++k) {
        AddAnchor(scene, kRoofTags[i], k,
                  glm::vec3(static_cast<float>(i) * 2.0f, 0, 5.0f + static_cast<float>(k)));
      }
    }
    AddAnchor(scene, "Ladestation", 0, glm::vec3(10.0f, 0, 5));
    for (int i = 0; i < options_.panels; ++i) {
      SceneObject& panel = scene.CreateObject("Panel " + std::to_string(i));
      panel.SetLocalPosition({static_cast<float>(i) * 2.0f, 0.0f, 0.0f});
      panel.Add<vr::Grabbable>().placementTag = "Solar";
      scene.CreateObject("Particles", &panel).Add<engine::ParticleEmitter>();
      panels_.emplace_back(&panel);
    }

    SceneObject& house = scene.CreateObject("House");
    auto& em = house.Add<EnergyManagement>();
    em_ = &em;
    em.usageTV = 0.5f;
    em.usageWasher = 1.2f;
    em.usageOven = 2.0f;
    em.usageLight = 0.3f;
    em.produceSolar = 1.5f;
    em.batteryCapacity = 5.0f;
    em.daytimeCircleTimeline = &player;
    if (options_.displays) BuildDisplays(scene, house, em);
    if (options_.extra) options_.extra(scene);
  }

 protected:
  void AddAnchor(engine::Scene& scene, const std::string& tag, int index, const glm::vec3& position) {
    SceneObject& anchor = scene.CreateObject("Anchor " + tag + " " + std::to_string(index));
    anchor.SetTag(tag);
    anchor.SetLocalPosition(position);
    anchor.Add<vr::PlacementAnchor>();
  }

  void BuildDisplays(engine::Scene& scene, SceneObject& house, EnergyManagement& em) {
    lines_ = &scene.CreateObject("Lines").Add<energy::LineController>();
    em._lineController = lines_;
    em.transitionDurationProduction = options_.transitionDuration;
    em.transitionDurationUsage = options_.transitionDuration;
    em.transitionDurationCharge = options_.transitionDuration;
    em.productionIndex = &scene.CreateObject("ProductionBar", &house);
    em.usageIndex = &scene.CreateObject("UsageBar", &house);
    em.chargeIndex = &scene.CreateObject("ChargeBar", &house);
    for (auto* bar : {&em.productionIndex, &em.usageIndex, &em.chargeIndex})
      (*bar)->SetLocalScale({0.9f, 1.0f, 0.9f});
    em.productionText = &scene.CreateObject("ProductionText", &house).Add<engine::TextLabel>();
    em.usageText = &scene.CreateObject("UsageText", &house).Add<engine::TextLabel>();
    em.chargeText = &scene.CreateObject("ChargeText", &house).Add<engine::TextLabel>();
    SceneObject& kwhPanel = scene.CreateObject("CarKWHPanel", &house);
    kwhPanel.SetActive(false);
    em.carChargeIndexKWH = &scene.CreateObject("CarKWHText", &kwhPanel).Add<engine::TextLabel>();
    SceneObject& percentPanel = scene.CreateObject("CarPercentPanel", &house);
    percentPanel.SetActive(false);
    em.carChargeIndexPercent = &scene.CreateObject("CarPercentText", &percentPanel).Add<engine::TextLabel>();
    SceneObject& battery = scene.CreateObject("Battery", &house);
    em.chargeBattery = &battery;
    auto& lid = scene.CreateObject("BatteryTop", &battery).Add<engine::Animator>();
    lid.SetEnabled(false);
    em.chargeBatteryTop = &lid;
    SceneObject& returned = scene.CreateObject("ReturnedPower", &house);
    returned.SetActive(false);
    em.returnedPower = &returned;

    // Devices: renderers on the device and on nested children, one of them inactive.
    SceneObject& tv = scene.CreateObject("TV", &house);
    tv.Add<engine::Renderer>().SetSharedMaterials({&idle_, &screen_});
    SceneObject& tvStand = scene.CreateObject("TVStand", &tv);
    SceneObject& tvFoot = scene.CreateObject("TVFoot", &tvStand);
    tvFoot.Add<engine::Renderer>().SetSharedMaterials({&idle_});
    tvStand.SetActive(false);
    scene.CreateObject("TVScreen", &tv).Add<engine::Renderer>().SetSharedMaterials({&idle_});
    em.tv = &tv;
    SceneObject& oven = scene.CreateObject("Oven", &house);
    oven.Add<engine::Renderer>().SetSharedMaterials({&idle_});
    em.oven = &oven;
    SceneObject& washer = scene.CreateObject("Washer", &house);
    scene.CreateObject("WasherDrum", &washer).Add<engine::Renderer>().SetSharedMaterials({&idle_});
    em.washer = &washer;
    em.componentActive = &active_;
    em.componentGreenEnergy = &green_;
    em.componentIdle = &idle_;
    em.lightIdle = &lightIdle_;

    for (size_t i = 0; i < options_.lamps; ++i) {
      SceneObject& lamp = scene.CreateObject("Lamp " + std::to_string(i), &house);
      lamp.Add<engine::Renderer>().SetSharedMaterials({&lightIdle_, &glass_});
      scene.CreateObject("LightSource", &lamp).SetActive(false);
      em.lights.push_back({&lamp, false});
    }
  }
};

}  // namespace energy_test
