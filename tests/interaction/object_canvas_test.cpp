#include "interaction/object_canvas.hpp"

#include <gtest/gtest.h>

#include <string>

#include "engine/animator.hpp"
#include "engine/rotation.hpp"
#include "interaction/interaction_fixture.hpp"
#include "vr/grabbable.hpp"

namespace {

using interaction::ObjectCanvas;
using vr::HandSide;

constexpr glm::vec3 kComponent{0.0f, 1.2f, 0.5f};
constexpr glm::vec3 kButton = kComponent + glm::vec3(0.0f, 0.1f, 0.1f);
constexpr glm::vec3 kPositionRight{0.3f, 0.1f, 0.0f};
constexpr glm::vec3 kPositionLeft{-0.3f, 0.1f, 0.0f};
// Frames of 20 ms after the one in which a wait began, until the one in which it ends.
constexpr int kButtonDelayFrames = 43;  // 0.85 s
constexpr int kCloseFrames = 19;        // 0.37 s

HandSide Other(HandSide side) { return side == HandSide::Right ? HandSide::Left : HandSide::Right; }

// Where a free hand waits near the component: beside it, clear of the button.
glm::vec3 NearPosition(HandSide side) {
  return kComponent + glm::vec3(side == HandSide::Right ? 0.15f : -0.15f, 0.0f, 0.0f);
}

// A two-handed component ahead of the avatar whose right axis points along the view, with its canvas and an
// activation object carrying a push button bound to ToggleCanvas (both hidden at load); a second object;
// the grab counter on the avatar. Ranges 0.3 (activation) and 0.4 (pointing), openAngle 45.
class ObjectCanvasTest : public testkit::InteractionTest {
 protected:
  void SetUp() override {
    InteractionTest::SetUp();
    Load([this](engine::Scene& s) {
      rig.root->Add<interaction::GrabbableObjectCounter>();
      engine::SceneObject& component = s.CreateObject("Component");
      component.SetLocalPosition(kComponent);
      component.SetLocalRotation(engine::EulerRotation({0, -90, 0}));
      component.SetTag(ObjectCanvas::kIdleTag);
      component.Add<vr::Grabbable>().allowTwoHands = true;
      engine::SceneObject& canvas = s.CreateObject("Canvas", &component);
      canvas.Add<engine::Animator>();
      canvas.SetActive(false);
      engine::SceneObject& activation = s.CreateObject("Activation", &component);
      interaction::VRButton& button = testkit::AddPushButton(s, "Button", kButton);
      button.object().SetParent(&activation);
      activation.SetActive(false);
      auto& oc = component.Add<ObjectCanvas>();
      oc.infoCanvasActivation = &activation;
      oc.infoCanvas = &canvas;
      oc.informationCanvasAnimator = canvas.Get<engine::Animator>();
      oc.activationRange = 0.3f;
      oc.pointingRange = 0.4f;
      oc.openAngle = 45;
      oc.positionRight = kPositionRight;
      oc.positionLeft = kPositionLeft;
      button.onPressed.Add(engine::Bind(oc, &ObjectCanvas::ToggleCanvas));
      s.CreateObject("Cup").Add<vr::Grabbable>().object().SetLocalPosition({0.6f, 1.0f, 0.5f});
    });
  }
  engine::SceneObject& Find(const char* name) { return *engine.scene().Find(name); }
  vr::Grabbable& Grabbable(const char* name) { return *Find(name).Get<vr::Grabbable>(); }
  bool Active(const char* name) { return Find(name).activeSelf(); }
  bool Pressable() { return Find("Button").Get<interaction::VRButton>()->interactable; }
  int Triggers(const char* name) { return Find("Canvas").Get<engine::Animator>()->TriggerCount(name); }

  void HandTo(HandSide side, glm::vec3 at, int frames = 1) {
    player.SetHandPosition(side, at);
    Frames(frames);
  }
  // The free hand presses the button (its contact is in the second frame), then moves off it again.
  void Press(HandSide free) {
    TouchWith(free, Find("Button"));
    HandTo(free, NearPosition(free));
  }
  // `holding` takes the component; the other hand comes near and waits until the button is pressable.
  void HoldAndApproach(HandSide holding) {
    Take(holding, Grabbable("Component"));
    HandTo(Other(holding), NearPosition(Other(holding)), 1 + kButtonDelayFrames);
  }
};

TEST_F(ObjectCanvasTest, AFreeHandNearTheHeldComponentShowsTheButtonPressableOnlyAfterTheDelay) {
  Take(HandSide::Right, Grabbable("Component"));
  EXPECT_EQ(Find("Component").tag(), ObjectCanvas::kActiveTag);
  EXPECT_FALSE(Active("Activation"));
  HandTo(HandSide::Left, NearPosition(HandSide::Left));
  EXPECT_TRUE(Active("Activation"));
  EXPECT_EQ(Pose(HandSide::Left), "Pointing");
  EXPECT_FALSE(Pressable());
  Frames(kButtonDelayFrames - 1);
  EXPECT_FALSE(Pressable());
  Frames(1);
  EXPECT_TRUE(Pressable());
}

TEST_F(ObjectCanvasTest, TheFreeHandOpensTheCanvasBesideTheHoldingHandAndASecondPressClosesIt) {
  const struct {
    HandSide holding;
    glm::vec3 position;
  } cases[] = {{HandSide::Right, kPositionRight}, {HandSide::Left, kPositionLeft}};
  for (const auto& c : cases) {
    SCOPED_TRACE(vr::HandName(c.holding));
    SetUp();
    HoldAndApproach(c.holding);
    Press(Other(c.holding));
    EXPECT_TRUE(Active("Canvas"));
    EXPECT_EQ(Find("Canvas").localPosition(), c.position);
    EXPECT_EQ(Triggers("Open"), 1);
    Frames(kButtonDelayFrames);
    EXPECT_EQ(Triggers("Open"), 1) << "shown once";

    Press(Other(c.holding));
    EXPECT_EQ(Triggers("Close"), 1);
    Frames(kCloseFrames - 2);  // the press frame and the one after it have run
    EXPECT_TRUE(Active("Canvas"));
    Frames(1);
    EXPECT_FALSE(Active("Canvas"));
    EXPECT_FALSE(Pressable());
    EXPECT_TRUE(Active("Activation")) << "the free hand is still within activation range";
    Frames(kButtonDelayFrames);
    EXPECT_TRUE(Pressable()) << "the button comes back after a fresh delay";
  }
}

TEST_F(ObjectCanvasTest, TheHoldingHandNeverCountsAsNearAndNothingShowsWithoutAFreeHand) {
  Take(HandSide::Right, Grabbable("Component"));
  Frames(kButtonDelayFrames);
  EXPECT_FALSE(Active("Activation"));
  EXPECT_EQ(Pose(HandSide::Right), "Default");
}

TEST_F(ObjectCanvasTest, TheButtonDelayStartsAnewWithEveryApproach) {
  Take(HandSide::Right, Grabbable("Component"));
  HandTo(HandSide::Left, NearPosition(HandSide::Left), 25);  // half a second
  HandTo(HandSide::Left, testkit::RestPosition(HandSide::Left), 5);
  EXPECT_FALSE(Active("Activation"));
  HandTo(HandSide::Left, NearPosition(HandSide::Left), kButtonDelayFrames);
  EXPECT_FALSE(Pressable()) << "a delay of the first approach must not make the button pressable early";
  Frames(1);
  EXPECT_TRUE(Pressable());
}

TEST_F(ObjectCanvasTest, ThePressableButtonOfAnEarlierApproachIsNotPressableAtTheNextOne) {
  HoldAndApproach(HandSide::Right);
  ASSERT_TRUE(Pressable());
  HandTo(HandSide::Left, testkit::RestPosition(HandSide::Left), 5);
  HandTo(HandSide::Left, NearPosition(HandSide::Left));
  EXPECT_FALSE(Pressable());
}

TEST_F(ObjectCanvasTest, ASecondHeldObjectWithdrawsTheActivationAndClosesAnOpenCanvas) {
  HoldAndApproach(HandSide::Right);
  Press(HandSide::Left);
  ASSERT_TRUE(Active("Canvas"));
  Take(HandSide::Left, Grabbable("Cup"));
  EXPECT_FALSE(Active("Activation"));
  EXPECT_EQ(Triggers("Close"), 1);
  Frames(kCloseFrames);
  EXPECT_FALSE(Active("Canvas"));
  LetGo(HandSide::Left);
  HandTo(HandSide::Left, NearPosition(HandSide::Left), kButtonDelayFrames);
  EXPECT_FALSE(Active("Canvas")) << "the switch was cleared: the canvas needs another press";
  EXPECT_TRUE(Active("Activation"));
}

TEST_F(ObjectCanvasTest, LettingGoWithOneOfTwoHoldingHandsKeepsDetectionForTheOtherHand) {
  Take(HandSide::Right, Grabbable("Component"));
  Take(HandSide::Left, Grabbable("Component"));
  Frames(1);
  EXPECT_FALSE(Active("Activation")) << "two grabs are counted";
  LetGo(HandSide::Left);
  EXPECT_EQ(Find("Component").tag(), ObjectCanvas::kActiveTag);
  HandTo(HandSide::Left, NearPosition(HandSide::Left), kButtonDelayFrames);
  EXPECT_TRUE(Active("Activation"));
  Press(HandSide::Left);
  EXPECT_TRUE(Active("Canvas"));
  EXPECT_EQ(Find("Canvas").localPosition(), kPositionRight);
}

TEST_F(ObjectCanvasTest, ReleasingClosesAtOnceAndStopsDetection) {
  HoldAndApproach(HandSide::Right);
  Press(HandSide::Left);
  LetGo(HandSide::Right);
  EXPECT_EQ(Find("Component").tag(), ObjectCanvas::kIdleTag);
  EXPECT_FALSE(Active("Activation"));
  EXPECT_EQ(Triggers("Close"), 1);
  Frames(kCloseFrames);
  EXPECT_FALSE(Active("Canvas"));
  EXPECT_FALSE(Active("Activation")) << "a free component detects no hands";
}

TEST_F(ObjectCanvasTest, APressDuringTheCloseWaitShowsTheCanvasForGood) {
  HoldAndApproach(HandSide::Right);
  Press(HandSide::Left);
  Frames(15);             // the button rests 0.3 s after a press
  Press(HandSide::Left);  // off: the close waits 0.37 s
  ASSERT_EQ(Triggers("Close"), 1);
  Frames(13);  // past the button's 0.3 s rest, inside the close wait
  Press(HandSide::Left);
  EXPECT_EQ(Triggers("Open"), 2);
  Frames(3 * kCloseFrames);
  EXPECT_TRUE(Active("Canvas")) << "the close still waiting must not hide the canvas just shown";
}

TEST_F(ObjectCanvasTest, LookingAwayClosesTheCanvasAndClearsTheSwitch) {
  HoldAndApproach(HandSide::Right);
  Press(HandSide::Left);
  player.Look(testkit::kHeadPosition, {1, 0, 0});
  Frames(2);
  EXPECT_FALSE(Active("Activation"));
  EXPECT_EQ(Triggers("Close"), 1);
  player.Look(testkit::kHeadPosition, {0, 0, 1});
  Frames(kButtonDelayFrames + kCloseFrames);
  EXPECT_FALSE(Active("Canvas"));
  EXPECT_TRUE(Active("Activation"));
}

TEST_F(ObjectCanvasTest, LookingExactlyAlongTheRightAxisPassesTheViewTestDespiteRounding) {
  // For these turns the unit view and right axes have a dot product just above 1 in single precision.
  for (float yaw : {0.1f, 0.2f, 0.8f}) {
    SCOPED_TRACE(yaw);
    SetUp();
    engine::SceneObject& component = Find("Component");
    component.SetLocalRotation(engine::EulerRotation({0, yaw, 0}));
    player.Look(testkit::kHeadPosition, component.right());
    Take(HandSide::Right, Grabbable("Component"));
    HandTo(HandSide::Left, NearPosition(HandSide::Left), 2);
    EXPECT_TRUE(Active("Activation"));
  }
}

}  // namespace
