/*
 * Bundles an engine, a player driver and direct pointers to the avatar's parts, ready to use once
 * constructed. The constructor registers scene 0 and loads it at once, which fills the pointers;
 * tests then advance time with Frame or Frames.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/camera.hpp"
#include "engine/physics.hpp"
#include "engine/test_scene.hpp"
#include "vr/avatar.hpp"
#include "vr/avatar_fixture.hpp"
#include "vr/camera_fade.hpp"
#include "vr/controller_input.hpp"
#include "vr/grab_manager.hpp"
#include "vr/grabbable.hpp"
#include "vr/grabber.hpp"
#include "vr/placement_anchor.hpp"
#include "vr/player_driver.hpp"

namespace testing_support {

// The avatar of testkit::BuildAvatar (with its camera fade) and a player driver, in a scene whose extra
// content comes from `build`.
struct VrScene {
  engine::Engine engine;
  // Declared after engine because members are initialised in declaration order and the driver is
  // built from it.
  vr::PlayerDriver driver{engine};
  vr::LocalAvatar* avatar = nullptr;
  vr::GrabManager* grabs = nullptr;
  vr::ControllerInput* input = nullptr;
  vr::CameraFade* fade = nullptr;
  engine::Camera* camera = nullptr;
  std::function<void(engine::Scene&)> build;

  explicit VrScene(std::function<void(engine::Scene&)> builder = {}) : build(std::move(builder)) {
    // The callback captures this, so the object must stay at its address while the engine can
    // still run it.
    engine.RegisterScene(0, [this](engine::Scene& s) {
      BuildAvatar(s);
      // Runs after BuildAvatar, so extra content can already use the avatar pointers.
      if (build) build(s);
    });
    engine.LoadSceneNow(0);
  }

  void BuildAvatar(engine::Scene& s) {
    const testkit::AvatarRig rig = testkit::BuildAvatar(s);
    avatar = rig.avatar.Get();
    grabs = rig.grabManager.Get();
    input = rig.input.Get();
    camera = rig.camera.Get();
    fade = rig.fade.Get();
  }

  engine::Scene& scene() { return engine.scene(); }
  vr::Grabber& grabber(vr::HandSide side) { return *avatar->HandBone(side)->Get<vr::Grabber>(); }
  // The default of 20000 microseconds makes 50 frames one simulated second.
  void Frame(std::int64_t micros = 20000) { engine.Step(micros); }
  void Frames(int n, std::int64_t micros = 20000) {
    for (int i = 0; i < n; ++i) engine.Step(micros);
  }
};

}  // namespace testing_support
