#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "energy/energy_management.hpp"
#include "energy/line_controller.hpp"
#include "energy/story_flags.hpp"
#include "engine/culture.hpp"
#include "engine/engine.hpp"
#include "engine/process_wide.hpp"
#include "interaction/grabbable_object_counter.hpp"
#include "interaction/holo_watch.hpp"
#include "interaction/vr_button.hpp"
#include "scenes/scenes.hpp"
#include "story/tutorial.hpp"
#include "vr/player_driver.hpp"

namespace scenes_test {

// The program's scenes in an engine with the player driver; process-wide values cleared around each test.
class SceneTest : public ::testing::Test {
 public:
  // The process-wide values of every script, back to the process start.
  static void Reset() { engine::ProcessWide::ResetForTests(); }

 protected:
  static constexpr std::int64_t kFrame = 13889;  // 72 frames per second, as on the headset

  SceneTest() { scenes::RegisterAll(engine); }
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }

  void Play(double seconds) { engine.Run(seconds, kFrame); }
  // The story opens the day's start button only in its day-cycle state; tests of the day open it at once.
  void UnlockDayButton() {
    engine.scene().Find("StartButton")->Get<interaction::VRButton>()->interactable = true;
  }
  std::vector<std::string> Errors() const {
    std::vector<std::string> out;
    for (const auto& l : engine.log().lines()) {
      if (l.level == engine::DevLog::Level::Error) out.push_back(l.text);
    }
    return out;
  }

  engine::Engine engine;
  vr::PlayerDriver player{engine};
};

}  // namespace scenes_test
