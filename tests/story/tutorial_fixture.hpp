#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/process_wide.hpp"
#include "interaction/holo_watch.hpp"
#include "interaction/vr_button.hpp"
#include "scenes/tutorial/tutorial_room.hpp"
#include "story/tutorial.hpp"
#include "vr/avatar_fixture.hpp"
#include "vr/camera_fade.hpp"
#include "vr/grabbable.hpp"
#include "vr/placement_anchor.hpp"

namespace testkit {

// Scene 0 with the avatar, its camera fade and the tutorial room; scene 1 counts its loads. The process-wide
// values the tutorial writes are cleared before and after each test.
class TutorialTest : public AvatarTest {
 protected:
  static constexpr glm::vec3 kFreeSpace{0.0f, 1.4f, 0.35f};  // out of reach of every anchor

  void SetUp() override {
    ResetProcessWide();
    engine.RegisterScene(1, [this](engine::Scene& scene) {
      ++storyLoads;
      scene.CreateObject("Story");
    });
    Load([this](engine::Scene& scene) { room = scenes::tutorial::BuildTutorialRoom(scene, rig); });
  }
  void TearDown() override { ResetProcessWide(); }
  static void ResetProcessWide() { engine::ProcessWide::ResetForTests(); }

  story::Tutorial& tutorial() { return *room.tutorial; }
  engine::SceneObject& Find(const std::string& name) { return *engine.scene().Find(name); }
  bool Shown(const std::string& name) { return Find(name).activeSelf(); }

  // --- the player, through the driver only
  void Forward() { PressUI(*room.forwardButton); }
  void PressUI(const engine::UIButton& button) {
    player.PressUI(vr::HandSide::Right, button);
    Frames(1);
  }
  void Take(const vr::Grabbable& figure, vr::HandSide hand = vr::HandSide::Right) {
    player.Grab(hand, figure);
    Frames(1);
  }
  // Carries what the hand holds to `where` and lets go there.
  void LetGoAt(const glm::vec3& where, vr::HandSide hand = vr::HandSide::Right) {
    player.SetHandPosition(hand, where);
    Frames(1);
    player.LetGo(hand);
    Frames(1);
  }
  void PlaceOnAvatarAnchor(const vr::Grabbable& figure) {
    Take(figure);
    LetGoAt(room.avatarAnchor->object().position());
  }
  static constexpr glm::vec3 kWristInView{-0.05f, 1.35f, 0.45f};
  // The left wrist comes into view and the right finger tip presses the watch's button.
  void PressWatchButton() {
    player.SetHandPosition(vr::HandSide::Left, kWristInView);
    Withdraw(vr::HandSide::Right);
    TouchWith(vr::HandSide::Right, room.watchActivationButton->object());
    Withdraw(vr::HandSide::Right);
  }

  // The developer log lines the tutorial wrote in the last frame.
  std::vector<std::string> LastFrameLines(size_t count) const {
    const auto texts = engine.log().Texts();
    return {texts.end() - static_cast<std::ptrdiff_t>(count), texts.end()};
  }

  scenes::tutorial::TutorialRoom room;
  int storyLoads = 0;
};

}  // namespace testkit
