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

// Whatever order the services were added in, the avatar stage carries out the grabs before it advances the
// camera fades.
TEST(Avatar, TheAvatarStageRunsTheGrabsBeforeTheCameraFadesWhateverTheOrderTheyWereAdded) {
  engine::Engine engine;
  vr::PlayerDriver driver{engine};
  vr::CameraFade* fade = nullptr;
  vr::Grabbable* box = nullptr;
  std::vector<std::string> order;
  engine.RegisterScene(0, [&](engine::Scene& s) {
    fade = &s.CreateObject("Fade").Add<vr::CameraFade>();  // before the grab manager
    testkit::BuildAvatar(s);
    engine::SceneObject& o = s.CreateObject("Box");
    o.SetPosition({0, 1, 1});
    box = &o.Add<vr::Grabbable>();
  });
  engine.LoadSceneNow(0);
  box->grabbed.Subscribe([&](vr::Grabbable&, const vr::GrabEvent&) { order.push_back("grabbed"); });
  fade->Request({0.0f, 1.0f, {0, 0, 0, 1}, [&] { order.push_back("faded out"); }, {}});
  driver.Grab(vr::HandSide::Right, *box);
  engine.Step(20000);
  EXPECT_EQ(order, (std::vector<std::string>{"grabbed", "faded out"}));
}

}  // namespace
