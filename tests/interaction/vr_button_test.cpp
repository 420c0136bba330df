#include "interaction/vr_button.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/renderer.hpp"
#include "interaction/interaction_fixture.hpp"
#include "vr/grabbable.hpp"

namespace {

using interaction::GrabbableObjectCounter;
using interaction::VRButton;
using vr::HandSide;

constexpr HandSide R = HandSide::Right;
constexpr HandSide L = HandSide::Left;

// A push button whose listeners record "<name>:pressed" into `calls`.
VRButton& AddButton(engine::Scene& scene, const char* name, glm::vec3 at, std::vector<std::string>& calls) {
  VRButton& button = testkit::AddPushButton(scene, name, at);
  button.onPressed.Add([&calls, name] { calls.push_back(std::string(name) + ":pressed"); });
  return button;
}

// The avatar with the grab bookkeeping, one button ahead and slightly right of the view, and a ball to hold.
class VRButtonTest : public testkit::InteractionTest {
 protected:
  void LoadButtonScene(glm::vec3 buttonAt = {0.2f, 1.3f, 1.0f}) {
    Load([this, buttonAt](engine::Scene& scene) {
      rig.root->Add<GrabbableObjectCounter>();
      button = &AddButton(scene, "Button", buttonAt, calls);
      engine::SceneObject& ball = scene.CreateObject("Ball");
      ball.SetLocalPosition({0, 0.8f, 0.4f});
      this->ball = &ball.Add<vr::Grabbable>();
    });
  }
  engine::SceneObject& buttonObject() { return button->object(); }
  void Press(HandSide hand) { TouchWith(hand, buttonObject()); }
  void PressAgain(HandSide hand) {
    Withdraw(hand);
    Press(hand);
  }

  std::vector<std::string> calls;
  engine::Handle<VRButton> button;
  engine::Handle<vr::Grabbable> ball;
};

// The first use: a finger tip presses the button; the hand gets a click and the listeners run in order.
TEST_F(VRButtonTest, AFingerTipPressClicksThatHandAndCallsTheListenersInTheBoundOrder) {
  LoadButtonScene();
  button->onPressed.Add([this] { calls.push_back("second"); });
  Press(R);
  EXPECT_EQ(calls, (std::vector<std::string>{"Button:pressed", "second"}));
  ASSERT_EQ(Haptics().size(), 1u);
  const vr::HapticClick& click = Haptics()[0];
  EXPECT_EQ(click.hand, R);
  EXPECT_EQ(click.amplitude, 1.0f);
  EXPECT_EQ(click.duration, 0.05f);
  EXPECT_TRUE(click.mixed);
  EXPECT_EQ(click.clip, VRButton::kClickClip);
}

struct GateCase {
  const char* what;
  std::function<void()> setup;  // before the first touch
  int clicks;                   // after the first touch
  int presses;                  // after the first touch
  int clicksAfterSecondTouch;   // after a finger-tip touch 0.06 s later, which the cooldown would ignore
};

TEST_F(VRButtonTest, ThePressGateDecidesClickListenersAndCooldown) {
  std::function<void()> touch;  // the first touch; a finger-tip press unless a case says otherwise
  const GateCase cases[] = {
      {"an accepted press", [] {}, 1, 1, 1},
      {"a collider without a finger tip",
       [&] {
         auto& knuckle = engine.scene().CreateObject("Knuckle", rig.hands[1].Get());
         knuckle.Add<engine::SphereCollider>().radius = 0.01f;
         touch = [&] {
           player.SetHandPosition(R, buttonObject().position());
           Frames(2);
         };
       },
       0, 0, 1},
      {"a finger tip without a grabber", [&] { rig.fingerTips[1]->Get<vr::FingerTip>()->grabber.Reset(); }, 0,
       0, 0},
      {"out of the view cone",
       [&] {
         button->useViewAngle = true;
         button->angle = 10.0f;
       },
       0, 0, 0},
      {"out of an unused view cone", [&] { button->angle = 10.0f; }, 1, 1, 1},
      {"inside the view cone",
       [&] {
         button->useViewAngle = true;
         button->angle = 60.0f;
       },
       1, 1, 1},
      {"outside the view frustum",
       [&] {
         player.Look(testkit::kHeadPosition, {0, 0, -1});
         Frames(1);
       },
       0, 0, 0},
      {"without a renderer",
       [&] {
         engine.scene().Destroy(*buttonObject().Get<engine::Renderer>());
         Frames(1);
       },
       0, 0, 0},
      {"without a main camera",
       [&] {
         rig.camera->SetEnabled(false);
         Frames(1);
       },
       0, 0, 0},
      {"without a local avatar: no click, but a press",
       [&] {
         engine.scene().Destroy(*rig.avatar);
         Frames(1);
         touch = [&] {  // no avatar moves the hand: it is put on the button directly
           rig.hands[1]->SetPosition(buttonObject().position() - scenes::AvatarRigDef{}.fingerTipOffset);
           Frames(2);
         };
       },
       0, 1, 0},
      {"not interactable", [&] { button->interactable = false; }, 1, 0, 2},
      {"the touching hand holds something",
       [&] {
         player.Grab(R, *ball);
         Frames(1);
       },
       1, 0, 2},
      {"the other hand holds something",
       [&] {
         player.Grab(L, *ball);
         Frames(1);
       },
       1, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ResetInteraction();
    calls.clear();
    LoadButtonScene();
    touch = [&] { Press(R); };
    c.setup();
    touch();
    EXPECT_EQ(Haptics().size(), static_cast<size_t>(c.clicks));
    EXPECT_EQ(calls.size(), static_cast<size_t>(c.presses));
    PressAgain(R);
    EXPECT_EQ(Haptics().size(), static_cast<size_t>(c.clicksAfterSecondTouch));
  }
}

TEST_F(VRButtonTest, TheCooldownIgnoresTouchesWithoutAClickUntil0_3SecondsAfterThePress) {
  LoadButtonScene();
  Press(R);
  const double pressedAt = Haptics()[0].time;
  Withdraw(R);
  Seconds(0.1);
  Press(L);  // another hand is refused as well
  EXPECT_LT(Haptics().back().time - pressedAt, 0.3);
  EXPECT_EQ(Haptics().size(), 1u);
  Withdraw(L);
  Seconds(0.12);
  Press(L);
  ASSERT_EQ(Haptics().size(), 2u);
  EXPECT_GE(Haptics()[1].time - pressedAt, 0.3);
  EXPECT_EQ(Haptics()[1].hand, L);
  EXPECT_EQ(calls.size(), 2u);
}

TEST_F(VRButtonTest, EveryAcceptedPressIsFollowedByAFullCooldownUnderRepeatedTouches) {
  LoadButtonScene();
  for (int i = 0; i < 20; ++i) PressAgain(R);  // a touch every 0.06 s
  ASSERT_GE(Haptics().size(), 3u);
  for (size_t i = 1; i < Haptics().size(); ++i) {
    EXPECT_GE(Haptics()[i].time - Haptics()[i - 1].time, 0.3 - 1e-9) << "click " << i;
  }
  EXPECT_EQ(calls.size(), Haptics().size());
}

struct HideCase {
  const char* what;
  bool byOwnListener;  // else hidden and shown again by other code 0.1 s after the press
};

// The cooldown routine ends with the object; the cooldown must end 0.3 s after the press all the same.
TEST_F(VRButtonTest, AButtonHiddenDuringItsCooldownIsPressableWhenShownAgainAfter0_3Seconds) {
  const HideCase cases[] = {{"hidden by other code", false}, {"hidden by its own listener", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ResetInteraction();
    calls.clear();
    LoadButtonScene();
    if (c.byOwnListener) {
      button->onPressed.Add([this] { buttonObject().SetActive(false); });
    }
    Press(R);
    ASSERT_EQ(calls.size(), 1u);
    Withdraw(R);
    Seconds(0.1);
    buttonObject().SetActive(false);
    Seconds(0.04);
    buttonObject().SetActive(true);
    Frames(1);
    Press(R);  // still within the 0.3 s
    EXPECT_EQ(Haptics().size(), 1u);
    Withdraw(R);
    Seconds(0.2);
    Press(R);
    EXPECT_EQ(Haptics().size(), 2u);
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_TRUE(engine.log().Texts().empty()) << engine.log().Texts().front();
  }
}

TEST_F(VRButtonTest, AHiddenButtonsCooldownEndsExactly0_3SecondsAfterThePress) {
  LoadButtonScene();
  Press(R);
  const double pressedAt = Haptics()[0].time;
  buttonObject().SetActive(false);  // ends the cooldown routine
  buttonObject().SetActive(true);
  // A touch every 0.06 s: the first click after the press is the first touch at or after 0.3 s.
  while (Haptics().size() < 2) PressAgain(R);
  EXPECT_GE(Haptics()[1].time - pressedAt, 0.3 - 1e-9);
  EXPECT_LT(Haptics()[1].time - pressedAt, 0.3 + 0.06);
  EXPECT_EQ(calls.size(), 2u);
}

struct ConeCase {
  const char* what;
  glm::vec3 offset;  // from the camera
  float angle;
  bool accepted;
};

TEST_F(VRButtonTest, TheViewConeIncludesAButtonAtExactlyHalfTheAngle) {
  const ConeCase cases[] = {
      {"45 degrees off, cone of 90", {1, 0, 1}, 90.0f, true},
      {"45 degrees off, cone just under 90", {1, 0, 1}, 89.99f, false},
      {"straight ahead, cone of 0", {0, 0, 2}, 0.0f, true},
      {"45 degrees off, cone of 0", {1, 0, 1}, 0.0f, false},
      {"down and ahead, cone of 90", {0, -1, 1}, 90.0f, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ResetInteraction();
    calls.clear();
    LoadButtonScene(testkit::kHeadPosition + c.offset);
    rig.camera->fieldOfView = 150.0f;  // wide enough to see every button here
    button->useViewAngle = true;
    button->angle = c.angle;
    Frames(1);
    Press(R);
    EXPECT_EQ(calls.size(), c.accepted ? 1u : 0u);
  }
}

}  // namespace

namespace {

// Buttons for the pointing tests, created in the order given (their frame updates run in that order).
class VRButtonPointingTest : public testkit::InteractionTest {
 protected:
  void LoadButtons(const std::vector<std::pair<const char*, glm::vec3>>& buttons) {
    Load([this, buttons](engine::Scene& scene) {
      for (const auto& [name, at] : buttons) AddButton(scene, name, at, calls);
    });
  }
  VRButton& ButtonNamed(const char* name) { return *engine.scene().Find(name)->Get<VRButton>(); }
  void MoveHand(HandSide hand, glm::vec3 to) {
    player.SetHandPosition(hand, to);
    Frames(1);
  }

  std::vector<std::string> calls;
};

constexpr glm::vec3 kButtonA{0.6f, 1.2f, 1.0f};
constexpr glm::vec3 kButtonB{-0.6f, 1.2f, 1.0f};

struct RangeCase {
  glm::vec3 offset;  // of the hand from the button
  bool pointing;
};

TEST_F(VRButtonPointingTest, AHandPointsOnlyWhenStrictlyCloserThanThePointingRange) {
  const RangeCase cases[] = {
      {{0.5f, 0, 0}, false}, {{0, 0, -0.5f}, false}, {{0.4999f, 0, 0}, true}, {{0, 0, 0}, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "offset x " << c.offset.x << " z " << c.offset.z);
    ResetInteraction();
    LoadButtons({{"A", kButtonA}});
    ButtonNamed("A").pointingRange = 0.5f;
    MoveHand(R, kButtonA + c.offset);
    EXPECT_EQ(Pose(R), c.pointing ? "Pointing" : "Default");
    EXPECT_EQ(VRButton::rightHandIsPointing, c.pointing);
    EXPECT_EQ(Pose(L), "Default");
  }
}

TEST_F(VRButtonPointingTest, AHandThatLeavesReturnsToDefault0_05SecondsLater) {
  LoadButtons({{"A", kButtonA}});
  MoveHand(L, kButtonA);
  ASSERT_EQ(Pose(L), "Pointing");
  MoveHand(L, testkit::RestPosition(L));  // leaves at t
  EXPECT_FALSE(VRButton::leftHandIsPointing);
  Frames(2);  // t + 0.04
  EXPECT_EQ(Pose(L), "Pointing");
  Frames(1);  // t + 0.06
  EXPECT_EQ(Pose(L), "Default");
}

struct TwoButtonCase {
  const char* what;
  bool aFirst;       // A's frame update runs before B's
  bool intoOther;    // the hand goes from A's range straight into B's; else away from both
  const char* pose;  // 0.1 s later
};

TEST_F(VRButtonPointingTest, AHandGoingStraightFromOneButtonToAnotherKeepsPointingInEitherUpdateOrder) {
  const TwoButtonCase cases[] = {
      {"A updates first, into B", true, true, "Pointing"},
      {"B updates first, into B", false, true, "Pointing"},
      {"A updates first, away", true, false, "Default"},
      {"B updates first, away", false, false, "Default"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ResetInteraction();
    if (c.aFirst) {
      LoadButtons({{"A", kButtonA}, {"B", kButtonB}});
    } else {
      LoadButtons({{"B", kButtonB}, {"A", kButtonA}});
    }
    MoveHand(R, kButtonA);
    MoveHand(R, c.intoOther ? kButtonB : testkit::RestPosition(R));
    for (int frame = 1; frame <= 5; ++frame) {
      Frames(1);
      if (c.intoOther) {
        EXPECT_EQ(Pose(R), "Pointing") << "at the end of frame " << frame;
      }
    }
    EXPECT_EQ(Pose(R), c.pose);
    EXPECT_EQ(VRButton::rightHandIsPointing, c.intoOther);
  }
}

TEST_F(VRButtonPointingTest, AButtonThatMayNotMoveTheRightHandLeavesItsPoseAloneButTakesItsPress) {
  LoadButtons({{"A", kButtonA}});
  VRButton& a = ButtonNamed("A");
  a.allowPointingOfRightHand = false;
  MoveHand(R, kButtonA);
  EXPECT_EQ(Pose(R), "Default");
  EXPECT_FALSE(VRButton::rightHandIsPointing);
  rig.controller->SetDefaultPoseOverride(R, "Pointing");  // as another writer would
  MoveHand(R, testkit::RestPosition(R));
  Seconds(0.1);
  EXPECT_EQ(Pose(R), "Pointing");  // no stop routine wrote "Default"
  MoveHand(L, kButtonA);
  EXPECT_EQ(Pose(L), "Pointing");  // the left hand is still allowed

  rig.root->Add<GrabbableObjectCounter>();
  TouchWith(R, a.object());
  EXPECT_EQ(calls, (std::vector<std::string>{"A:pressed"}));
  EXPECT_EQ(Haptics()[0].hand, R);
}

TEST_F(VRButtonPointingTest, AButtonDeactivatedWhileAHandPointsLeavesThePoseToOtherWriters) {
  LoadButtons({{"A", kButtonA}});
  MoveHand(R, kButtonA);
  MoveHand(R, testkit::RestPosition(R));  // the stop routine waits
  ButtonNamed("A").object().SetActive(false);
  Seconds(0.1);
  EXPECT_EQ(Pose(R), "Pointing");
}

}  // namespace

namespace {

struct ViewChangeCase {
  const char* what;
  float angle;                   // the view cone while the scene rests
  std::function<void()> change;  // after the frames at rest, before the touch
  int clicks;
};

}  // namespace

// The view values are kept while their inputs rest: every change of one of them counts at the next press.
TEST_F(VRButtonTest, TheViewValuesFollowEveryChangeOfTheirInputsAfterFramesAtRest) {
  engine::SceneObject* panel = nullptr;  // the button's parent, at the origin
  const glm::quat halfTurn = glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0));
  const ViewChangeCase cases[] = {
      {"nothing changes", 60.0f, [] {}, 1},
      {"the camera turns away", 60.0f, [&] { rig.head->SetLocalRotation(halfTurn); }, 0},
      {"the avatar above the camera turns", 60.0f, [&] { rig.root->SetRotation(halfTurn); }, 0},
      {"the button moves behind the camera", 60.0f,
       [&] {
         buttonObject().SetPosition({0.2f, 1.3f, -1.0f});
       },
       0},
      {"the button's parent turns", 60.0f, [&] { panel->SetRotation(halfTurn); }, 0},
      {"the field of view narrows", 60.0f, [&] { rig.camera->fieldOfView = 1.0f; }, 0},
      {"the bounds move behind the camera", 60.0f,
       [&] {
         buttonObject().Get<engine::Renderer>()->boundsCenter = {0, 0, -5};
       },
       0},
      {"the cone narrows", 60.0f, [&] { button->angle = 10.0f; }, 0},
      {"the cone widens", 10.0f, [&] { button->angle = 60.0f; }, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ResetInteraction();
    calls.clear();
    LoadButtonScene();
    panel = &engine.scene().CreateObject("Panel");
    buttonObject().SetParent(panel);
    button->useViewAngle = true;
    button->angle = c.angle;
    Frames(5);
    c.change();
    Press(R);
    EXPECT_EQ(Haptics().size(), static_cast<size_t>(c.clicks));
  }
}
