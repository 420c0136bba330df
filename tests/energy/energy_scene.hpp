#pragma once

// The story scene's house for the energy tests: the avatar with two grabbing hands and the grab manager, the
// day timeline, the roof and charging-station anchors, the energy balance with its bars, texts, lid, devices
// and lamps, and panels that can be placed on the anchors.

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "energy/charge_battery_fill.hpp"
#include "energy/energy_management.hpp"
#include "energy/line_controller.hpp"
#include "energy/story_flags.hpp"
#include "engine/culture.hpp"
#include "engine/engine.hpp"
#include "engine/process_wide.hpp"
#include "scenes/builders.hpp"
#include "scenes/story/day.hpp"
#include "scenes/story/house.hpp"
#include "scenes/story/lines.hpp"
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
  float transitionDuration = 1.0f;                      // all three bars
  std::function<void(engine::Scene&)> extra = nullptr;  // more scene content, built last
};

class EnergyScene : public ::testing::Test {
 protected:
  void SetUp() override { engine::ProcessWide::ResetForTests(); }
  void TearDown() override { engine::ProcessWide::ResetForTests(); }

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

  // The scene's shared materials by name.
  engine::Material& Mat(const char* name) {
    engine::Material* m = engine_.scene().FindMaterial(name);
    EXPECT_NE(m, nullptr) << name;
    return *m;
  }

  engine::Engine engine_;
  vr::PlayerDriver driver_{engine_};
  SceneOptions options_;
  Handle<EnergyManagement> em_;
  Handle<engine::TimelinePlayer> day_;
  Handle<energy::LineController> lines_;
  std::vector<Handle<SceneObject>> panels_;

 private:
  // The story's house and day timeline, with loose panels in a row in front of the roof.
  void Build(engine::Scene& scene) {
    testkit::BuildAvatar(scene);
    const scenes::story::House house = scenes::story::BuildHouse(
        scene, {.transitionDuration = options_.transitionDuration, .displays = options_.displays});
    const scenes::story::Day day = scenes::story::BuildDay(
        scene, house, {.duration = options_.dayDuration, .endBehaviour = options_.dayEnd, .cycle = false});
    em_ = house.energy;
    lines_ = house.lines;
    if (options_.displays) scenes::story::BuildLines(scene, house);
    day_ = day.timeline;
    for (int i = 0; i < options_.panels; ++i) {
      panels_.push_back(scenes::BuildGrabbable(scene, {.name = "Panel " + std::to_string(i),
                                                       .position = {static_cast<float>(i) * 2.0f, 0.0f, 0.0f},
                                                       .placementTag = "Solar",
                                                       .particles = true})
                            .object);
    }
    if (options_.extra) options_.extra(scene);
  }

 protected:
  void AddAnchor(engine::Scene& scene, const std::string& tag, int index, const glm::vec3& position) {
    scenes::BuildAnchor(
        scene, {.name = "Anchor " + tag + " " + std::to_string(index), .tag = tag, .position = position});
  }
};

}  // namespace energy_test
