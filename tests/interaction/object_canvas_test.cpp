/*
 * Drives a held component, its activation button and its canvas frame by frame and checks what is
 * visible, pressable and triggered. The usual path is that one hand takes the component, the free
 * hand comes near, a button delay runs out, and presses then open and close the canvas. Two waits
 * shape the tests: the delay before the button can be pressed, and the time between the Close
 * trigger and the hiding of the canvas. The helpers that move, grab or press run frames
 * themselves, and the exact frame counts in the tests include those.
 */
#include "interaction/object_canvas.hpp"

#include <gtest/gtest.h>

#include <string>

#include "engine/animator.hpp"
#include "engine/rotation.hpp"
#include "interaction/interaction_fixture.hpp"
#include "scenes/story/information.hpp"
#include "vr/grabbable.hpp"

namespace {

using interaction::ObjectCanvas;
using vr::HandSide;

constexpr glm::vec3 kComponent{0.0f, 1.2f, 0.5f};
constexpr glm::vec3 kButtonOffset{0.0f, 0.12f, 0.0f};  // above the component
constexpr glm::vec3 kPositionRight{0.3f, 0.1f, 0.0f};
constexpr glm::vec3 kPositionLeft{-0.3f, 0.1f, 0.0f};
// Frames of 20 ms after the one in which a wait began, until the one in which it ends.
constexpr int kButtonDelayFrames = 43;  // 0.85 s
// A wait ends in the first frame at or past its time: 0.37 / 0.02 = 18.5 gives 19 here, and 0.85 /
// 0.02 = 42.5 gives 43 above.
constexpr int kCloseFrames = 19;        // 0.37 s

HandSide Other(HandSide side) { return side == HandSide::Right ? HandSide::Left : HandSide::Right; }

// Where a free hand waits near the component: beside it, clear of the button.
glm::vec3 NearPosition(HandSide side) {
  // 0.15 is inside both the 0.3 activation range and the 0.4 pointing range, and about 0.19 away
  // from the button, which sits 0.12 above the component.
  return kComponent + glm::vec3(side == HandSide::Right ? 0.15f : -0.15f, 0.0f, 0.0f);
}

// A two-handed component ahead of the avatar whose right axis points along the view, with the scenes' canvas
// and activation button (both hidden at load); a second object; the grab counter on the avatar. Ranges 0.3
// (activation) and 0.4 (pointing), openAngle 45.
class ObjectCanvasTest : public testkit::InteractionTest {
 protected:
  // Tests that loop over cases call this again to get a new scene for each case. The reset comes
  // before Load, so it cannot wipe values that the new scene sets while loading.
  void SetUp() override {
    InteractionTest::SetUp();
    Load([this](engine::Scene& s) {
      rig.root->Add<interaction::GrabbableObjectCounter>();
      engine::SceneObject& component = s.CreateObject("Component");
      component.SetLocalPosition(kComponent);
      // Minus 90 degrees about Y carries the right axis from (1, 0, 0) to (0, 0, 1), an angle of 0
      // to the view and so inside the openAngle of 45.
      component.SetLocalRotation(engine::EulerRotation({0, -90, 0}));
      component.Add<vr::Grabbable>().allowTwoHands = true;
      scenes::story::AddTwoHandedCanvas(component, {.activationRange = 0.3f,
                                                    .pointingRange = 0.4f,
                                                    .openAngle = 45,
                                                    .positionRight = kPositionRight,
                                                    .positionLeft = kPositionLeft,
                                                    .button = kButtonOffset});
      s.CreateObject("Cup").Add<vr::Grabbable>().object().SetLocalPosition({0.6f, 1.0f, 0.5f});
    });
  }
  engine::SceneObject& Find(const char* name) { return *engine.scene().Find(name); }
  vr::Grabbable& Grabbable(const char* name) { return *Find(name).Get<vr::Grabbable>(); }
  bool Active(const char* name) { return Find(name).activeSelf(); }
  bool Pressable() { return Find("InfoButton").Get<interaction::VRButton>()->interactable; }
  int Triggers(const char* name) { return Find("InfoCanvas").Get<engine::Animator>()->TriggerCount(name); }

  // The hand is placed before the frames run, so the first of them already sees it there, and a
  // wait caused by the move begins in that frame.
  void HandTo(HandSide side, glm::vec3 at, int frames = 1) {
    player.SetHandPosition(side, at);
    Frames(frames);
  }
  // The free hand presses the button (its contact is in the second frame), then moves off it again.
  void Press(HandSide free) {
    // The contact falls in the last frame of the touch and the move away adds one more, so one
    // frame of any wait begun by the press has passed on return.
    TouchWith(free, Find("InfoButton"));
    HandTo(free, NearPosition(free));
  }
  // `holding` takes the component; the other hand comes near and waits until the button is pressable.
  void HoldAndApproach(HandSide holding) {
    Take(holding, Grabbable("Component"));
    // The extra 1 is the frame in which the approach is noticed and the delay begins; the 43 after
    // it run the delay out.
    HandTo(Other(holding), NearPosition(Other(holding)), 1 + kButtonDelayFrames);
  }
};

TEST_F(ObjectCanvasTest, AFreeHandNearTheHeldComponentShowsTheButtonPressableOnlyAfterTheDelay) {
  Take(HandSide::Right, Grabbable("Component"));
  EXPECT_EQ(Find("Component").tag(), ObjectCanvas::kActiveTag);
  EXPECT_FALSE(Active("InfoCanvasActivation"));
  HandTo(HandSide::Left, NearPosition(HandSide::Left));
  EXPECT_TRUE(Active("InfoCanvasActivation"));
  EXPECT_EQ(Pose(HandSide::Left), "Pointing");
  EXPECT_FALSE(Pressable());
  // The delay began in the frame that HandTo ran, so 42 more frames leave it one short and the
  // 43rd ends it.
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
    EXPECT_TRUE(Active("InfoCanvas"));
    EXPECT_EQ(Find("InfoCanvas").localPosition(), c.position);
    EXPECT_EQ(Triggers("Open"), 1);
    // Also outlasts the button's 0.3 s rest after a press (43 frames are 0.86 s), so that the
    // second press counts.
    Frames(kButtonDelayFrames);
    EXPECT_EQ(Triggers("Open"), 1) << "shown once";

    Press(Other(c.holding));
    EXPECT_EQ(Triggers("Close"), 1);
    // With the frame that Press ran after the contact, these 17 make 18, one short of the 19 the
    // close wait takes.
    Frames(kCloseFrames - 2);  // the press frame and the one after it have run
    EXPECT_TRUE(Active("InfoCanvas"));
    Frames(1);
    EXPECT_FALSE(Active("InfoCanvas"));
    EXPECT_FALSE(Pressable());
    EXPECT_TRUE(Active("InfoCanvasActivation")) << "the free hand is still within activation range";
    Frames(kButtonDelayFrames);
    EXPECT_TRUE(Pressable()) << "the button comes back after a fresh delay";
  }
}

TEST_F(ObjectCanvasTest, TheHoldingHandNeverCountsAsNearAndNothingShowsWithoutAFreeHand) {
  Take(HandSide::Right, Grabbable("Component"));
  // The left hand stays at rest, so only the holding hand could bring up the button; the full
  // delay also catches one that appears late.
  Frames(kButtonDelayFrames);
  EXPECT_FALSE(Active("InfoCanvasActivation"));
  EXPECT_EQ(Pose(HandSide::Right), "Default");
}

TEST_F(ObjectCanvasTest, TheButtonDelayStartsAnewWithEveryApproach) {
  Take(HandSide::Right, Grabbable("Component"));
  HandTo(HandSide::Left, NearPosition(HandSide::Left), 25);  // half a second
  HandTo(HandSide::Left, testkit::RestPosition(HandSide::Left), 5);
  EXPECT_FALSE(Active("InfoCanvasActivation"));
  // The first of these 43 frames only begins the new delay, so it is one frame short at the end. A
  // delay left over from the first approach would have ended in the 14th of them (25 + 5 + 14 =
  // 44).
  HandTo(HandSide::Left, NearPosition(HandSide::Left), kButtonDelayFrames);
  EXPECT_FALSE(Pressable()) << "a delay of the first approach must not make the button pressable early";
  Frames(1);
  EXPECT_TRUE(Pressable());
}

TEST_F(ObjectCanvasTest, ThePressableButtonOfAnEarlierApproachIsNotPressableAtTheNextOne) {
  HoldAndApproach(HandSide::Right);
  ASSERT_TRUE(Pressable());
  HandTo(HandSide::Left, testkit::RestPosition(HandSide::Left), 5);
  // One frame near is enough to show the button again, but pressability gained earlier must have
  // been withdrawn by then.
  HandTo(HandSide::Left, NearPosition(HandSide::Left));
  EXPECT_FALSE(Pressable());
}

TEST_F(ObjectCanvasTest, ASecondHeldObjectWithdrawsTheActivationAndClosesAnOpenCanvas) {
  HoldAndApproach(HandSide::Right);
  Press(HandSide::Left);
  ASSERT_TRUE(Active("InfoCanvas"));
  // The right hand still holds the component; it is the second grab in the count that ends the
  // activation.
  Take(HandSide::Left, Grabbable("Cup"));
  EXPECT_FALSE(Active("InfoCanvasActivation"));
  EXPECT_EQ(Triggers("Close"), 1);
  Frames(kCloseFrames);
  EXPECT_FALSE(Active("InfoCanvas"));
  LetGo(HandSide::Left);
  // The hand is near for long enough to bring the button back, so a switch still on would have had
  // time to reopen the canvas.
  HandTo(HandSide::Left, NearPosition(HandSide::Left), kButtonDelayFrames);
  EXPECT_FALSE(Active("InfoCanvas")) << "the switch was cleared: the canvas needs another press";
  EXPECT_TRUE(Active("InfoCanvasActivation"));
}

// The release of one hand must not be taken for the release of the component: the tag stays
// active, and the canvas opens on the side of the right hand, which still holds.
TEST_F(ObjectCanvasTest, LettingGoWithOneOfTwoHoldingHandsKeepsDetectionForTheOtherHand) {
  Take(HandSide::Right, Grabbable("Component"));
  Take(HandSide::Left, Grabbable("Component"));
  Frames(1);
  EXPECT_FALSE(Active("InfoCanvasActivation")) << "two grabs are counted";
  LetGo(HandSide::Left);
  EXPECT_EQ(Find("Component").tag(), ObjectCanvas::kActiveTag);
  HandTo(HandSide::Left, NearPosition(HandSide::Left), kButtonDelayFrames);
  EXPECT_TRUE(Active("InfoCanvasActivation"));
  Press(HandSide::Left);
  EXPECT_TRUE(Active("InfoCanvas"));
  EXPECT_EQ(Find("InfoCanvas").localPosition(), kPositionRight);
}

TEST_F(ObjectCanvasTest, ReleasingClosesAtOnceAndStopsDetection) {
  HoldAndApproach(HandSide::Right);
  Press(HandSide::Left);
  LetGo(HandSide::Right);
  EXPECT_EQ(Find("Component").tag(), ObjectCanvas::kIdleTag);
  EXPECT_FALSE(Active("InfoCanvasActivation"));
  EXPECT_EQ(Triggers("Close"), 1);
  // The Close trigger comes with the release, but the canvas is hidden only after the usual wait.
  Frames(kCloseFrames);
  EXPECT_FALSE(Active("InfoCanvas"));
  EXPECT_FALSE(Active("InfoCanvasActivation")) << "a free component detects no hands";
}

TEST_F(ObjectCanvasTest, APressDuringTheCloseWaitShowsTheCanvasForGood) {
  HoldAndApproach(HandSide::Right);
  Press(HandSide::Left);
  Frames(15);             // the button rests 0.3 s after a press
  Press(HandSide::Left);  // off: the close waits 0.37 s
  ASSERT_EQ(Triggers("Close"), 1);
  // The third press makes contact in frame 1 + 13 + 2 = 16 after the second, at 0.32 s: later than
  // the 0.3 s rest and earlier than the 0.37 s close. Changing either time, or the frames in
  // Press, can move it out of that gap.
  Frames(13);  // past the button's 0.3 s rest, inside the close wait
  Press(HandSide::Left);
  EXPECT_EQ(Triggers("Open"), 2);
  Frames(3 * kCloseFrames);
  EXPECT_TRUE(Active("InfoCanvas")) << "the close still waiting must not hide the canvas just shown";
}

TEST_F(ObjectCanvasTest, LookingAwayClosesTheCanvasAndClearsTheSwitch) {
  HoldAndApproach(HandSide::Right);
  Press(HandSide::Left);
  // This view is 90 degrees from the component's right axis, beyond the openAngle of 45.
  player.Look(testkit::kHeadPosition, {1, 0, 0});
  Frames(2);
  EXPECT_FALSE(Active("InfoCanvasActivation"));
  EXPECT_EQ(Triggers("Close"), 1);
  player.Look(testkit::kHeadPosition, {0, 0, 1});
  // Covers the rest of the close wait and a new button delay, so the button is back while the
  // canvas must still be closed.
  Frames(kButtonDelayFrames + kCloseFrames);
  EXPECT_FALSE(Active("InfoCanvas"));
  EXPECT_TRUE(Active("InfoCanvasActivation"));
}

TEST_F(ObjectCanvasTest, LookingExactlyAlongTheRightAxisPassesTheViewTestDespiteRounding) {
  // For these turns the unit view and right axes have a dot product just above 1 in single precision.
  for (float yaw : {0.1f, 0.2f, 0.8f}) {
    SCOPED_TRACE(yaw);
    SetUp();
    engine::SceneObject& component = Find("Component");
    component.SetLocalRotation(engine::EulerRotation({0, yaw, 0}));
    // The angle is 0 here, as far inside openAngle as possible. The arc cosine of a value above 1
    // is NaN, which fails every ordered comparison, so without a limit on the dot product the
    // button would stay hidden.
    player.Look(testkit::kHeadPosition, component.right());
    Take(HandSide::Right, Grabbable("Component"));
    HandTo(HandSide::Left, NearPosition(HandSide::Left), 2);
    EXPECT_TRUE(Active("InfoCanvasActivation"));
  }
}

}  // namespace
