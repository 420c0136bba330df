/*
 * Tests teleports, controller and keyboard presses, haptic clicks and the order of work in the
 * avatar stage. Input tests make a request on the driver and run a frame, since a press reaches
 * the input only in a frame's input stage, and one frame later it is gone. Teleport and
 * SendHapticClick act inside the call, so their results are checked without a frame. The
 * parameterised part poses the avatar and its head from a TeleportCase, teleports, and compares
 * the head's world pose with the one worked out from the case.
 */
#include <gtest/gtest.h>

#include "case_name.hpp"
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
  // The press belongs to one hand only; the same button on the other stays up.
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

// A long session's clicks: the last ones are kept in order, the older ones only counted.
TEST(Avatar, HapticClicksKeepTheLastOnesAndCountAll) {
  testing_support::VrScene vr;
  // Three windows and five more, so the window has been overrun and written() has to differ from
  // size().
  const size_t sent = vr::ControllerInput::kHapticsKept * 3 + 5;
  for (size_t i = 0; i < sent; ++i) {
    vr.input->SendHapticClick(i % 2 == 0 ? vr::HandSide::Left : vr::HandSide::Right,
                              "clip " + std::to_string(i), 0.5f, 0.05f, i % 3 == 0);
  }
  const auto& haptics = vr.input->haptics();
  ASSERT_EQ(haptics.size(), vr::ControllerInput::kHapticsKept);
  EXPECT_EQ(haptics.written(), sent);
  for (size_t k = 0; k < haptics.size(); ++k) {
    // The number of the click that entry k holds: with a window of 10, 35 would be sent and entry
    // 0 would be click 25.
    const size_t i = sent - haptics.size() + k;
    EXPECT_EQ(haptics[k].clip, "clip " + std::to_string(i));
    EXPECT_EQ(haptics[k].hand, i % 2 == 0 ? vr::HandSide::Left : vr::HandSide::Right);
    EXPECT_EQ(haptics[k].mixed, i % 3 == 0);
  }
}

// Notes in its physics steps whether the left stick's press is down.
class PressProbe : public engine::Script {
 public:
  // Must be set before the first frame, as the physics step uses it without a check.
  vr::ControllerInput* input = nullptr;
  // One entry for each physics step, in order.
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
  // The second entry is the point: the press of the first frame is dropped before the second
  // frame's physics runs.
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
  // Fading out over 0 s finishes in the stage that starts it, so one frame shows both calls in the
  // order they came.
  fade->Request({0.0f, 1.0f, {0, 0, 0, 1}, [&] { order.push_back("faded out"); }, {}});
  driver.Grab(vr::HandSide::Right, *box);
  engine.Step(20000);
  EXPECT_EQ(order, (std::vector<std::string>{"grabbed", "faded out"}));
}

}  // namespace

namespace {

struct TeleportCase {
  const char* what;
  glm::vec3 headLocal;      // the head's offset from the avatar's origin
  float headYaw;            // degrees, the head turned inside the avatar
  glm::vec3 startPosition;  // where the avatar stands before
  float startYaw;           // degrees
  glm::vec3 destination;
  float destinationYaw;  // degrees
};

// GoogleTest prints the parameter through this, so a failure shows the case's text and not its
// bytes.
void PrintTo(const TeleportCase& c, std::ostream* os) { *os << c.what; }

class AvatarTeleport : public ::testing::TestWithParam<TeleportCase> {};

TEST_P(AvatarTeleport, TurnsToTheRotationAndPutsTheFloorPointUnderTheCameraOnTheDestination) {
  const TeleportCase& c = GetParam();
  testing_support::VrScene vr;
  engine::SceneObject& root = vr.avatar->object();
  engine::SceneObject& head = *vr.avatar->head;
  root.SetPosition(c.startPosition);
  root.SetRotation(glm::angleAxis(glm::radians(c.startYaw), glm::vec3(0, 1, 0)));
  head.SetLocalPosition(c.headLocal);
  head.SetLocalRotation(glm::angleAxis(glm::radians(c.headYaw), glm::vec3(0, 1, 0)));

  const glm::quat facing = glm::angleAxis(glm::radians(c.destinationYaw), glm::vec3(0, 1, 0));
  vr.avatar->Teleport(c.destination, facing);

  // Worked for the case with the 90 degree destination: the head offset (0.3, 1.7, -0.2) turns to
  // (-0.2, 1.7, -0.3), so the root has to stand at (1.2, 0, 2.3) for the camera to be over x = 1,
  // z = 2.
  const glm::vec3 camera = head.position();
  const glm::vec3 floorPoint(camera.x, root.position().y, camera.z);
  EXPECT_NEAR(glm::distance(floorPoint, c.destination), 0.0f, 1e-5f) << c.what;
  EXPECT_NEAR(camera.y - c.destination.y, c.headLocal.y, 1e-5f) << c.what;
  const glm::quat headTurn = glm::angleAxis(glm::radians(c.headYaw), glm::vec3(0, 1, 0));
  // The head keeps its own turn on top of the avatar's: 10 + 40 = 50 degrees in the last case.
  EXPECT_NEAR(glm::distance(head.forward(), facing * headTurn * glm::vec3(0, 0, 1)), 0.0f, 1e-5f) << c.what;

  // A second teleport to the same pose moves nothing.
  vr.avatar->Teleport(c.destination, facing);
  EXPECT_NEAR(glm::distance(head.position(), camera), 0.0f, 1e-5f) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AvatarTeleport,
    ::testing::Values(
        TeleportCase{"head above the origin", {0, 1.6f, 0}, 0, {0, 0, 0}, 0, {3, 0, 4}, 0},
        TeleportCase{"head ahead and aside", {0.3f, 1.7f, -0.2f}, 0, {0, 0, 0}, 0, {1, 0.5f, 2}, 0},
        TeleportCase{"head offset, turned destination", {0.3f, 1.7f, -0.2f}, 0, {0, 0, 0}, 0, {1, 0, 2}, 90},
        TeleportCase{"avatar already turned", {0.3f, 1.7f, -0.2f}, 0, {5, 0, -1}, 135, {-2, 0, 0}, 180},
        TeleportCase{"head turned inside the avatar", {0.2f, 1.5f, 0.4f}, 40, {1, 0, 1}, -30, {0, 1, 3}, 10}),
    [](const auto& info) { return testkit::CaseName(info.param.what); });

}  // namespace
