/*
 * Drives the avatar's hands and head through the player driver and checks what the engine makes of
 * it. Each test loads a scene, issues a command and runs frames before it reads the result.
 * Touches are observed through a script on the trigger, UI presses through a click counter and
 * looking through the main camera.
 */
#include "vr/player_driver.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/script.hpp"
#include "vr/avatar_fixture.hpp"

namespace {

using vr::HandSide;

// Records which finger-tip objects touch its trigger, with the frame.
class TouchRecorder final : public engine::Script {
 public:
  // Borrowed from the test, and must be set before the first contact because the handler
  // dereferences it unchecked.
  std::vector<std::string>* out = nullptr;

 protected:
  void OnTriggerContact(engine::Collider& other) override {
    out->push_back(other.object().name() + "@" + std::to_string(engine().frameCount()));
  }
};

class PlayerDriverTest : public testkit::AvatarTest {};

// The smallest use of the avatar fixture: a touch puts the finger tip on a trigger, and the physics step of
// the frame after reports the contact.
TEST_F(PlayerDriverTest, TouchReportsTheFingerTipsContactInTheNextPhysicsStep) {
  std::vector<std::string> touches;
  Load([&](engine::Scene& scene) {
    engine::SceneObject& button = scene.CreateObject("Button");
    button.SetLocalPosition({0.2f, 1.3f, 1.0f});
    auto& box = button.Add<engine::BoxCollider>();
    box.size = glm::vec3(0.05f);
    box.isTrigger = true;
    button.Add<TouchRecorder>().out = &touches;
  });
  engine::SceneObject& button = *engine.scene().Find("Button");
  player.Touch(HandSide::Right, button);
  Frames(1);  // frame 2: the hand moves after the physics step
  // The physics step of this frame ran with the hand still at its old place, so the tip is on the
  // button but no contact is recorded yet.
  EXPECT_TRUE(touches.empty());
  EXPECT_NEAR(rig.fingerTips[1]->position().z, 1.0f, 1e-5f);
  Frames(1);  // frame 3
  EXPECT_EQ(touches, (std::vector<std::string>{"RightFingerTip@3"}));
  Withdraw(HandSide::Right);
  TouchWith(HandSide::Left, button);
  // Withdraw and TouchWith advance the frames themselves, which is why the second contact carries
  // frame 6 without a Frames call here. Comparing the whole list also proves that the right tip
  // added no further entry.
  EXPECT_EQ(touches, (std::vector<std::string>{"RightFingerTip@3", "LeftFingerTip@6"}));
}

TEST_F(PlayerDriverTest, AUIPressPutsTheFingerTipOnTheButtonAndClicksOnlyAnInteractableActiveButton) {
  int clicks = 0;
  Load([&](engine::Scene& scene) {
    engine::SceneObject& o = scene.CreateObject("Weiter");
    o.SetLocalPosition({0.1f, 1.2f, 0.6f});
    o.Add<engine::UIButton>().onClick.Add([&clicks] { ++clicks; });
  });
  engine::SceneObject& o = *engine.scene().Find("Weiter");
  engine::UIButton& button = *o.Get<engine::UIButton>();
  player.PressUI(HandSide::Left, button);
  Frames(1);
  EXPECT_EQ(clicks, 1);
  EXPECT_NEAR(glm::distance(rig.fingerTips[0]->position(), o.position()), 0.0f, 1e-5f);
  button.interactable = false;
  player.PressUI(HandSide::Left, button);
  Frames(1);
  // Made interactable again so that being inactive is the only reason left for the next press to
  // be refused.
  button.interactable = true;
  o.SetActive(false);
  player.PressUI(HandSide::Left, button);
  Frames(1);
  // One check covers both refused presses, since either of them clicking would raise the count
  // above 1.
  EXPECT_EQ(clicks, 1);
}

TEST_F(PlayerDriverTest, LookTurnsTheMainCameraAlongTheGivenDirection) {
  Load();
  player.Look({0, 1.5f, 0}, {1, 0, 0});
  Frames(1);
  engine::Camera* camera = engine.scene().MainCamera();
  ASSERT_NE(camera, nullptr);
  EXPECT_NEAR(camera->forward().x, 1.0f, 1e-5f);
  // The up vector stays on the y axis, so the turn adds no roll.
  EXPECT_NEAR(camera->up().y, 1.0f, 1e-5f);
  EXPECT_NEAR(camera->position().y, 1.5f, 1e-6f);
}

}  // namespace
