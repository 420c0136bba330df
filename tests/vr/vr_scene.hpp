#pragma once

#include <string>
#include <vector>

#include "engine/camera.hpp"
#include "engine/physics.hpp"
#include "engine/test_scene.hpp"
#include "vr/avatar.hpp"
#include "vr/camera_fade.hpp"
#include "vr/controller_input.hpp"
#include "vr/grab_manager.hpp"
#include "vr/grabbable.hpp"
#include "vr/grabber.hpp"
#include "vr/player_driver.hpp"

namespace testing_support {

// A scene with the local avatar (head camera, two hands with grabbers and finger tips), the grab manager
// and a camera fade, plus a player driver. Extra content comes from `build`.
struct VrScene {
  engine::Engine engine;
  vr::PlayerDriver driver{engine};
  vr::LocalAvatar* avatar = nullptr;
  vr::GrabManager* grabs = nullptr;
  vr::ControllerInput* input = nullptr;
  vr::CameraFade* fade = nullptr;
  engine::Camera* camera = nullptr;
  std::function<void(engine::Scene&)> build;

  explicit VrScene(std::function<void(engine::Scene&)> builder = {}) : build(std::move(builder)) {
    engine.RegisterScene(0, [this](engine::Scene& s) {
      BuildAvatar(s);
      if (build) build(s);
    });
    engine.LoadSceneNow(0);
  }

  void BuildAvatar(engine::Scene& s) {
    engine::SceneObject& root = s.CreateObject("Avatar");
    avatar = &root.Add<vr::LocalAvatar>();
    root.Add<vr::AvatarController>();
    input = &root.Add<vr::ControllerInput>();
    grabs = &root.Add<vr::GrabManager>();
    fade = &root.Add<vr::CameraFade>();
    engine::SceneObject& head = s.CreateObject("Head", &root);
    head.SetTag("MainCamera");
    head.SetLocalPosition({0, 1.6f, 0});
    camera = &head.Add<engine::Camera>();
    avatar->head = &head;
    for (vr::HandSide side : {vr::HandSide::Left, vr::HandSide::Right}) {
      engine::SceneObject& hand = s.CreateObject(std::string(vr::HandName(side)) + "Hand", &root);
      hand.SetLocalPosition({side == vr::HandSide::Left ? -5.0f : 5.0f, 1.0f, 0.0f});  // far from everything
      auto& grabber = hand.Add<vr::Grabber>(side);
      engine::SceneObject& tip = s.CreateObject("IndexTip", &hand);
      tip.SetLocalPosition({0, 0, 0.1f});
      tip.Add<engine::SphereCollider>().radius = 0.01f;
      tip.Add<vr::FingerTip>().grabber = &grabber;
      (side == vr::HandSide::Left ? avatar->leftHand : avatar->rightHand) = &hand;
    }
  }

  engine::Scene& scene() { return engine.scene(); }
  vr::Grabber& grabber(vr::HandSide side) { return *avatar->HandBone(side)->Get<vr::Grabber>(); }
  void Frame(std::int64_t micros = 20000) { engine.Step(micros); }
  void Frames(int n, std::int64_t micros = 20000) {
    for (int i = 0; i < n; ++i) engine.Step(micros);
  }
};

}  // namespace testing_support
