#pragma once

// The story's house with its energy-flow lines, on a balance that is plain data (the balance script is
// disabled, so the values a test sets stay), with the avatar and its grab manager for placements through
// real grab events.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "energy/energy_management.hpp"
#include "energy/line_controller.hpp"
#include "energy/story_flags.hpp"
#include "engine/process_wide.hpp"
#include "scenes/builders.hpp"
#include "scenes/story/house.hpp"
#include "scenes/story/lines.hpp"
#include "vr/avatar_fixture.hpp"
#include "vr/grabbable.hpp"

namespace energy_test {

class LineScene : public testkit::AvatarTest {
 protected:
  void SetUp() override { ResetProcessWideValues(); }
  void TearDown() override { ResetProcessWideValues(); }
  static void ResetProcessWideValues() { engine::ProcessWide::ResetForTests(); }

  // The house with its lines, then `content`.
  void LoadHouse(std::function<void(engine::Scene&)> content = {}) {
    Load([this, content](engine::Scene& scene) {
      house = scenes::story::BuildHouse(scene);
      house.energy->SetEnabled(false);
      lines = scenes::story::BuildLines(scene, house);
      if (content) content(scene);
    });
  }

  vr::PlacementAnchor& AddAnchor(engine::Scene& scene, const std::string& tag, const glm::vec3& position) {
    return *scenes::BuildAnchor(scene, {.name = "Anchor " + tag, .tag = tag, .position = position});
  }
  vr::Grabbable& AddComponent(engine::Scene& scene, const std::string& name, const glm::vec3& position,
                              bool particles = false) {
    return *scenes::BuildGrabbable(scene, {.name = name, .position = position, .particles = particles})
                .grabbable;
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

  engine::LineRenderer& Line(const std::string& path) {
    engine::SceneObject* o = engine.scene().FindPath(path);
    EXPECT_NE(o, nullptr) << path;
    return *o->Get<engine::LineRenderer>();
  }
  static glm::vec4 ColorOf(engine::LineRenderer& line) {
    engine::Material* m = line.sharedMaterial(0);
    return m != nullptr ? m->GetColor("_EmissionColor") : glm::vec4(-1.0f);
  }
  glm::vec4 ColorOf(const std::string& path) { return ColorOf(Line(path)); }

  std::vector<std::string> Errors() const {
    std::vector<std::string> out;
    for (const auto& l : engine.log().lines()) {
      if (l.level == engine::DevLog::Level::Error) out.push_back(l.text);
    }
    return out;
  }

  energy::EnergyManagement& Em() { return *house.energy; }
  energy::LineController& Display() { return *house.lines; }

  scenes::story::House house;
  scenes::story::Lines lines;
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
