#include <gtest/gtest.h>

#include "engine/script.hpp"
#include "vr_scene.hpp"

namespace {

TEST(Avatar, TeleportMovesAtOnceAndControllerPressesLastOneFrame) {
  testing_support::VrScene vr;
  vr.avatar->Teleport({3, 0, 4}, glm::quat(1, 0, 0, 0));
  EXPECT_EQ(vr.avatar->object().position(), glm::vec3(3, 0, 4));
  vr.driver.Press(vr::HandSide::Left, vr::ControllerButton::StickUp);
  vr.Frame();
  EXPECT_TRUE(vr.input->GetPressDown(vr::HandSide::Left, vr::ControllerButton::StickUp));
  EXPECT_FALSE(vr.input->GetPressDown(vr::HandSide::Right, vr::ControllerButton::StickUp));
  vr.Frame();
  EXPECT_FALSE(vr.input->GetPressDown(vr::HandSide::Left, vr::ControllerButton::StickUp));
}

TEST(Avatar, AKeyIsDownOnlyInTheFrameThePlayerPressesIt) {
  testing_support::VrScene vr;
  vr.driver.PressKey(engine::Key::UpArrow);
  vr.Frame();
  EXPECT_TRUE(vr.engine.keyboard().GetKeyDown(engine::Key::UpArrow));
  EXPECT_FALSE(vr.engine.keyboard().GetKeyDown(engine::Key::DownArrow));
  vr.Frame();
  EXPECT_FALSE(vr.engine.keyboard().GetKeyDown(engine::Key::UpArrow));
}

// Notes in its physics steps whether the left stick's press is down.
class PressProbe : public engine::Script {
 public:
  vr::ControllerInput* input = nullptr;
  std::vector<bool> seen;

 protected:
  void OnPhysicsStep() override {
    seen.push_back(input->GetPressDown(vr::HandSide::Left, vr::ControllerButton::Primary));
  }
};

TEST(Avatar, APressIsNotSeenByTheNextFramesEarlyStages) {
  testing_support::VrScene vr;
  auto& probe = vr.scene().CreateObject("probe").Add<PressProbe>();
  probe.input = vr.input;
  vr.driver.Press(vr::HandSide::Left, vr::ControllerButton::Primary);
  vr.Frame();  // pressed in this frame's input stage, after its physics
  vr.Frame();
  EXPECT_EQ(probe.seen, (std::vector<bool>{false, false}));
}

}  // namespace
