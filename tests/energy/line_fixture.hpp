#pragma once

// The line display on a house whose balance is plain data (the balance script is disabled, so the values a
// test sets stay), with the avatar and its grab manager for placements through real grab events.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "energy/energy_management.hpp"
#include "energy/line_controller.hpp"
#include "line_wiring.hpp"
#include "story/story_flags.hpp"
#include "vr/avatar_fixture.hpp"
#include "vr/grabbable.hpp"

namespace energy_test {

// Declared before the engine's fixture, so the shared material outlives every renderer.
struct LineMaterial {
  engine::Material lineMaterial{"Line"};
};

class LineScene : public LineMaterial, public testkit::AvatarTest {
 protected:
  void SetUp() override { ResetProcessWideValues(); }
  void TearDown() override { ResetProcessWideValues(); }
  static void ResetProcessWideValues() {
    energy::LineController::ResetForTests();
    energy::EnergyManagement::ResetForTests();
    story::StoryFlags::ResetForTests();
  }

  // The house with `lamps` lamps and the wired line display, then `content`.
  void LoadHouse(std::function<void(engine::Scene&)> content = {}, size_t lamps = 6) {
    Load([this, content, lamps](engine::Scene& scene) {
      engine::SceneObject& house = scene.CreateObject("House");
      auto& em = house.Add<energy::EnergyManagement>();
      em.SetEnabled(false);
      em.lights.resize(lamps);
      em_ = &em;
      lines_ = &scene.CreateObject("Lines").Add<energy::LineController>();
      WireLines(scene, *lines_, em, lineMaterial);
      if (content) content(scene);
    });
  }

  // An anchor with this tag; a component that fits it, a little apart.
  vr::PlacementAnchor& AddAnchor(engine::Scene& scene, const std::string& tag, const glm::vec3& position) {
    engine::SceneObject& o = scene.CreateObject("Anchor " + tag);
    o.SetTag(tag);
    o.SetLocalPosition(position);
    return o.Add<vr::PlacementAnchor>();
  }
  vr::Grabbable& AddComponent(engine::Scene& scene, const std::string& name, const glm::vec3& position) {
    engine::SceneObject& o = scene.CreateObject(name);
    o.SetLocalPosition(position);
    return o.Add<vr::Grabbable>();
  }

  // The player takes `g` with the right hand and lets go over `where`.
  void Carry(const vr::Grabbable& g, const glm::vec3& where) {
    player.Grab(vr::HandSide::Right, g);
    Frames(1);
    player.SetHandPosition(vr::HandSide::Right, where);
    Frames(1);
    player.LetGo(vr::HandSide::Right);
    Frames(1);
  }

  engine::LineRenderer& Line(const std::string& name) {
    engine::SceneObject* o = engine.scene().Find(name);
    EXPECT_NE(o, nullptr) << name;
    return *o->Get<engine::LineRenderer>();
  }
  glm::vec4 ColorOf(engine::LineRenderer& line) {
    engine::Material* m = line.sharedMaterial(0);
    return m != nullptr ? m->GetColor("_EmissionColor") : glm::vec4(-1.0f);
  }
  glm::vec4 ColorOf(const std::string& name) { return ColorOf(Line(name)); }

  std::vector<std::string> Errors() const {
    std::vector<std::string> out;
    for (const auto& l : engine.log().lines()) {
      if (l.level == engine::DevLog::Level::Error) out.push_back(l.text);
    }
    return out;
  }

  energy::EnergyManagement& Em() { return *em_.Get(); }

  engine::Handle<energy::EnergyManagement> em_;
  engine::Handle<energy::LineController> lines_;
};

// The letter of a flow colour: G green, W white, R red, L light red, ? anything else.
inline char ColorLetter(const glm::vec4& c) {
  using energy::LineController;
  if (c == LineController::kGreen) return 'G';
  if (c == LineController::kWhite) return 'W';
  if (c == LineController::kRed) return 'R';
  if (c == LineController::kLightRed) return 'L';
  return '?';
}

}  // namespace energy_test
