#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <string>

#include "engine/camera.hpp"
#include "engine/engine.hpp"
#include "engine/physics.hpp"
#include "scenes/builders.hpp"
#include "vr/avatar.hpp"
#include "vr/controller_input.hpp"
#include "vr/finger_tip.hpp"
#include "vr/grab_manager.hpp"
#include "vr/grabber.hpp"
#include "vr/player_driver.hpp"

namespace testkit {

using AvatarRig = scenes::AvatarRig;

inline const glm::vec3 kHeadPosition = scenes::AvatarRigDef{}.headPosition;

// Where each hand rests: out of reach of things placed a metre or more ahead of the avatar.
inline glm::vec3 RestPosition(vr::HandSide side) {
  const scenes::AvatarRigDef rig;
  return side == vr::HandSide::Left ? rig.leftHand : rig.rightHand;
}

// The scenes' avatar rig at the origin: the head looking along +Z with the main camera, two hand bones at
// their rest positions with grabbers and finger tips, and the avatar controller, the controller input, the
// grab manager and the camera fade on the root.
inline AvatarRig BuildAvatar(engine::Scene& scene) { return scenes::BuildAvatarRig(scene); }

// A fixture with an engine, the player driver and a scene holding the avatar. Frames are 20 ms long, so
// every frame runs exactly one physics step.
class AvatarTest : public ::testing::Test {
 protected:
  static constexpr std::int64_t kFrameMicros = 20000;

  // Loads scene 0 with the avatar and then `content`, and runs one frame so every script has started.
  void Load(std::function<void(engine::Scene&)> content = {}) {
    engine.RegisterScene(0, [this, content](engine::Scene& scene) {
      rig = BuildAvatar(scene);
      if (content) content(scene);
    });
    engine.LoadSceneNow(0);
    Frames(1);
  }
  void Frames(int count = 1) {
    for (int i = 0; i < count; ++i) engine.Step(kFrameMicros);
  }
  void Seconds(double seconds) { engine.Run(seconds, kFrameMicros); }

  // The finger tip of `hand` rests on `target` from the next frame on; its contact is reported in the
  // physics step of the frame after that. Runs both frames.
  void TouchWith(vr::HandSide hand, const engine::SceneObject& target) {
    player.Touch(hand, target);
    Frames(2);
  }
  // The hand goes back to its rest position; the contact it had ends in the next frame's physics step.
  void Withdraw(vr::HandSide hand) {
    player.SetHandPosition(hand, RestPosition(hand));
    Frames(1);
  }

  std::string Pose(vr::HandSide side) const { return rig.controller->DefaultPoseOverride(side); }
  const engine::RecentWindow<vr::HapticClick>& Haptics() const { return rig.input->haptics(); }

  engine::Engine engine;
  vr::PlayerDriver player{engine};
  AvatarRig rig;
};

}  // namespace testkit
