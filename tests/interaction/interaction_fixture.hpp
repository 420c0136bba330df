#pragma once

#include <string>

#include "engine/process_wide.hpp"
#include "engine/renderer.hpp"
#include "interaction/button_pointer.hpp"
#include "interaction/grabbable_object_counter.hpp"
#include "interaction/vr_button.hpp"
#include "interaction/watch_pointer.hpp"
#include "scenes/builders.hpp"
#include "vr/avatar_fixture.hpp"
#include "vr/grabbable.hpp"

namespace testkit {

// A push button at `at`, as the scenes build it: a renderer and a trigger box of 5 cm, and the VRButton.
inline interaction::VRButton& AddPushButton(engine::Scene& scene, const std::string& name, glm::vec3 at) {
  return *scenes::BuildButton(scene, {.name = name, .position = at}).button;
}

// The avatar fixture with the process-wide values of the interaction scripts cleared before and after.
class InteractionTest : public AvatarTest {
 protected:
  void SetUp() override { ResetInteraction(); }
  void TearDown() override { ResetInteraction(); }

  // The hand takes `g` (or lets go) in the next frame, which runs.
  void Take(vr::HandSide hand, const vr::Grabbable& g) {
    player.Grab(hand, g);
    Frames(1);
  }
  void LetGo(vr::HandSide hand) {
    player.LetGo(hand);
    Frames(1);
  }

  static void ResetInteraction() { engine::ProcessWide::ResetForTests(); }
};

}  // namespace testkit
