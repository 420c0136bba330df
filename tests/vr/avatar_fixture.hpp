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
#include "vr/avatar.hpp"
#include "vr/controller_input.hpp"
#include "vr/finger_tip.hpp"
#include "vr/grab_manager.hpp"
#include "vr/grabber.hpp"
#include "vr/player_driver.hpp"

namespace testkit {

// The parts of a small avatar, as handles; the arrays are indexed by vr::HandSide.
struct AvatarRig {
  engine::Handle<engine::SceneObject> root;
  engine::Handle<engine::SceneObject> head;
  engine::Handle<engine::Camera> camera;
  std::array<engine::Handle<engine::SceneObject>, 2> hands;
  std::array<engine::Handle<engine::SceneObject>, 2> fingerTips;
  std::array<engine::Handle<vr::Grabber>, 2> grabbers;
  engine::Handle<vr::LocalAvatar> avatar;
  engine::Handle<vr::AvatarController> controller;
  engine::Handle<vr::ControllerInput> input;
  engine::Handle<vr::GrabManager> grabManager;
};

inline constexpr glm::vec3 kHeadPosition{0.0f, 1.6f, 0.0f};
inline constexpr glm::vec3 kFingerTipOffset{0.0f, 0.0f, 0.1f};  // from the wrist, in the hand's axes

// Where each hand rests: out of reach of things placed a metre or more ahead of the avatar.
inline glm::vec3 RestPosition(vr::HandSide side) {
  return side == vr::HandSide::Left ? glm::vec3(-0.4f, 1.0f, -0.2f) : glm::vec3(0.4f, 1.0f, -0.2f);
}

inline size_t Index(vr::HandSide side) { return static_cast<size_t>(side); }

// An avatar at the origin: the head at kHeadPosition looking along +Z with the main camera, two hand bones at
// their rest positions with grabbers and finger tips (trigger spheres of radius 0.01 at kFingerTipOffset),
// and the avatar controller, the controller input and the grab manager on the root.
inline AvatarRig BuildAvatar(engine::Scene& scene) {
  AvatarRig rig;
  engine::SceneObject& root = scene.CreateObject("Avatar");
  rig.root = &root;
  rig.avatar = &root.Add<vr::LocalAvatar>();
  rig.controller = &root.Add<vr::AvatarController>();
  rig.input = &root.Add<vr::ControllerInput>();
  rig.grabManager = &root.Add<vr::GrabManager>();

  engine::SceneObject& head = scene.CreateObject("Head", &root);
  head.SetTag("MainCamera");
  head.SetLocalPosition(kHeadPosition);
  rig.head = &head;
  rig.camera = &head.Add<engine::Camera>();
  rig.avatar->head = &head;

  for (vr::HandSide side : {vr::HandSide::Left, vr::HandSide::Right}) {
    const std::string name = side == vr::HandSide::Left ? "Left" : "Right";
    engine::SceneObject& hand = scene.CreateObject(name + "Hand", &root);
    hand.SetLocalPosition(RestPosition(side));
    vr::Grabber& grabber = hand.Add<vr::Grabber>(side);
    engine::SceneObject& tip = scene.CreateObject(name + "FingerTip", &hand);
    tip.SetLocalPosition(kFingerTipOffset);
    auto& sphere = tip.Add<engine::SphereCollider>();
    sphere.radius = 0.01f;
    sphere.isTrigger = true;
    tip.Add<vr::FingerTip>().grabber = &grabber;
    rig.hands[Index(side)] = &hand;
    rig.fingerTips[Index(side)] = &tip;
    rig.grabbers[Index(side)] = &grabber;
  }
  rig.avatar->leftHand = rig.hands[Index(vr::HandSide::Left)];
  rig.avatar->rightHand = rig.hands[Index(vr::HandSide::Right)];
  return rig;
}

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
  const std::vector<vr::HapticClick>& Haptics() const { return rig.input->haptics(); }

  engine::Engine engine;
  vr::PlayerDriver player{engine};
  AvatarRig rig;
};

}  // namespace testkit
