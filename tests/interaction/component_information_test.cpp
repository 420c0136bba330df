/*
 * Checks a panel that fades in while a held component is near the head and its right axis lies
 * close to the view direction, and that fades out otherwise. LoadPanel builds the component, its
 * children and the panel from a PanelDef; the tests then grab, release or turn the head and count
 * 20 ms frames. Opening and closing overlap: a close already started still hides the panel when
 * its second ends, even if the panel should be open again by then. Most expectations therefore
 * depend on exact frame counts.
 */
#include "interaction/component_information.hpp"

#include <gtest/gtest.h>

#include <string>

#include "engine/expect_vec.hpp"
#include "engine/presentation.hpp"
#include "engine/renderer.hpp"
#include "engine/rotation.hpp"
#include "interaction/interaction_fixture.hpp"
#include "vr/grabbable.hpp"

namespace {

using interaction::ComponentInformation;
using vr::HandSide;

constexpr int kSecondFrames = 50;  // 1 s of 20 ms frames
constexpr glm::vec4 kLabelColor{0.2f, 0.4f, 0.6f, 1.0f};

// How the component is set up for one case.
struct PanelDef {
  float distance = 1.0f;      // ahead of the head, along the view
  float rightAxisOff = 0.0f;  // degrees between the view and the component's right axis
  bool bodyFirst = true;      // the first child carries the renderer
  bool hasChildren = true;
};

// A component straight ahead of the head (which looks along +Z) whose right axis points along the view:
// { Body (renderer), Info (the panel: a rich label, an image, a plain label; inactive) }, viewRange 1 and
// openAngle 60.
class ComponentInformationTest : public testkit::InteractionTest {
 protected:
  void LoadPanel(const PanelDef& def = {}) {
    Load([def](engine::Scene& s) {
      engine::SceneObject& component = s.CreateObject("Component");
      component.SetLocalPosition(testkit::kHeadPosition + glm::vec3(0, 0, def.distance));
      // A yaw of -90 degrees turns the right axis onto +Z, the direction the head looks.
      // rightAxisOff is added to it, so 180 gives a yaw of 90 and the axis points back at the
      // head.
      component.SetLocalRotation(engine::EulerRotation({0, -90 + def.rightAxisOff, 0}));
      component.Add<vr::Grabbable>();
      auto& info = component.Add<ComponentInformation>();
      info.component = component.Get<vr::Grabbable>();
      info.openAngle = 60;
      info.viewRange = 1;
      // Leaving here keeps infoCanvas unset, which is the state the logged message is about.
      if (!def.hasChildren) return;
      engine::SceneObject& body = s.CreateObject("Body", &component);
      // Created after Body, so the panel is the second child; only the first child's renderer
      // matters for opening, and bodyFirst decides which of the two gets it.
      engine::SceneObject& panel = s.CreateObject("Info", &component);
      (def.bodyFirst ? body : panel).Add<engine::MeshRenderer>().boundsSize = glm::vec3(0.2f);
      panel.Add<engine::TextLabel>(engine::TextLabel::Kind::Rich).color = kLabelColor;
      s.CreateObject("Image", &panel).Add<engine::UIImage>();
      s.CreateObject("Caption", &panel).Add<engine::TextLabel>().color = kLabelColor;
      panel.SetActive(false);
      info.infoCanvas = &panel;
    });
  }
  engine::SceneObject& Component() { return *engine.scene().Find("Component"); }
  engine::SceneObject* Panel() { return engine.scene().Find("Info"); }
  // A component loaded without children has no panel at all, which counts as not open.
  bool Open() { return Panel() != nullptr && Panel()->activeSelf(); }
  float LabelAlpha() { return Panel()->Get<engine::TextLabel>()->color.w; }
  float ImageAlpha() { return engine.scene().Find("Image")->Get<engine::UIImage>()->color.w; }
  void TakeComponent() { Take(HandSide::Right, *Component().Get<vr::Grabbable>()); }
  // Turns the view to +X without moving the head, 90 degrees from the right axis and so far
  // outside the 30 allowed on either side.
  void LookAway() { player.Look(testkit::kHeadPosition, {1, 0, 0}); }
  void LookBack() { player.Look(testkit::kHeadPosition, {0, 0, 1}); }
};

TEST_F(ComponentInformationTest, ThePanelOpensOnlyForAHeldComponentLookedAtAlongItsRightAxisFromCloseBy) {
  // Each limit is tried from both sides. openAngle 60 spans the view, so 29.9 degrees opens and
  // 30.1 does not; viewRange 1 includes 1.0 but not 1.001.
  const struct {
    const char* what;
    PanelDef def;
    bool held;
    bool opens;
  } cases[] = {
      {"held and looked at", {}, true, true},
      {"lying free", {}, false, false},
      {"at exactly viewRange", {.distance = 1.0f}, true, true},
      {"just beyond viewRange", {.distance = 1.001f}, true, false},
      {"right axis just inside half of openAngle", {.rightAxisOff = 29.9f}, true, true},
      {"right axis just outside half of openAngle", {.rightAxisOff = 30.1f}, true, false},
      {"right axis the other way", {.rightAxisOff = 180}, true, false},
      {"renderer not on the first child", {.bodyFirst = false}, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LoadPanel(c.def);
    if (c.held) TakeComponent();
    Frames(2);
    EXPECT_EQ(Open(), c.opens);
  }
}

TEST_F(ComponentInformationTest, WithoutChildrenOrAMainCameraNothingOpensAndNothingBreaks) {
  LoadPanel({.hasChildren = false});
  TakeComponent();
  Frames(2);
  // Without children there is no panel to set either: said once.
  EXPECT_EQ(engine.log().Texts(),
            std::vector<std::string>{"ComponentInformation 'Component': infoCanvas is not set"});
  // Loads a complete panel, so that the missing head tag is the only reason left for it to stay
  // closed.
  LoadPanel();
  rig.head->SetTag("Untagged");
  TakeComponent();
  Frames(2);
  EXPECT_FALSE(Open());
}

TEST_F(ComponentInformationTest, TheFadeInFollowsTheSmoothStepPerFrameAndEndsAtExactlyOne) {
  LoadPanel();
  TakeComponent();  // opens in this frame's update: alpha 0
  ASSERT_TRUE(Open());
  EXPECT_EQ(LabelAlpha(), 0.0f);
  EXPECT_EQ(ImageAlpha(), 0.0f);
  // At t = 0.02 the sum is 3 * 0.0004 - 2 * 0.000008 = 0.0012 - 0.000016 = 0.001184. Each frame
  // adds 0.02 to t, so the fade takes 50 frames.
  const float expected[] = {0.001184f, 0.004672f, 0.010368f};  // 3t^2 - 2t^3 at t = 0.02, 0.04, 0.06
  for (float alpha : expected) {
    Frames(1);
    EXPECT_NEAR(LabelAlpha(), alpha, 1e-6f);
    EXPECT_NEAR(ImageAlpha(), alpha, 1e-6f);
  }
  // With the three frames above this makes 53, past the end of the fade, so alpha must stay at
  // exactly 1 and not overshoot.
  Frames(kSecondFrames);
  EXPECT_EQ(LabelAlpha(), 1.0f);
  EXPECT_EQ(ImageAlpha(), 1.0f);
  const glm::vec4 label = Panel()->Get<engine::TextLabel>()->color;
  EXPECT_EQ(glm::vec3(label), glm::vec3(kLabelColor)) << "only alpha changes";
  EXPECT_EQ(engine.scene().Find("Caption")->Get<engine::TextLabel>()->color, kLabelColor)
      << "plain labels are not faded";
}

TEST_F(ComponentInformationTest, LookingAwayFadesOutAndHidesThePanelOneSecondLaterAtAlphaZero) {
  LoadPanel();
  TakeComponent();
  // Lets the fade-in finish first; otherwise the fade-out would not be seen starting from a
  // settled alpha of 1.
  Frames(kSecondFrames + 2);
  LookAway();
  // This frame starts the close. The panel survives 49 more and is hidden by the 50th after it.
  Frames(1);
  EXPECT_EQ(LabelAlpha(), 1.0f) << "the fade-out starts at full alpha";
  Frames(kSecondFrames - 1);
  EXPECT_TRUE(Open());
  Frames(1);
  EXPECT_FALSE(Open());
  Frames(2 * kSecondFrames);
  EXPECT_EQ(LabelAlpha(), 0.0f);
  EXPECT_EQ(ImageAlpha(), 0.0f);
}

TEST_F(ComponentInformationTest, LookingBackDuringTheClosingSecondDoesNotStopTheCloses) {
  LoadPanel();
  TakeComponent();
  Frames(kSecondFrames + 2);
  LookAway();
  // Close k starts in frame k after the head turns and ends in frame k + 50. The ten closes thus
  // end in frames 51 to 60, and the panel is open to stay from frame 61.
  Frames(10);  // ten frames fail the test: ten closes, one per frame
  LookBack();
  // Together with the ten frames above this reaches frame 50, the last one before the first close
  // ends.
  Frames(kSecondFrames - 10);
  EXPECT_TRUE(Open());
  // Each close hides the panel when its second ends; the frame after, it opens again.
  for (int i = 0; i < 10; ++i) {
    Frames(1);
    EXPECT_FALSE(Open()) << "close " << i;
  }
  Frames(1);
  EXPECT_TRUE(Open());
  Frames(kSecondFrames);
  EXPECT_TRUE(Open());
}

TEST_F(ComponentInformationTest, ReleasingStartsOneCloseAndAGrabWithinTheSecondOpensBesideIt) {
  LoadPanel();
  TakeComponent();
  Frames(5);
  LetGo(HandSide::Right);
  Frames(kSecondFrames - 1);
  EXPECT_TRUE(Open());
  Frames(1);
  EXPECT_FALSE(Open()) << "hidden one second after the release";
  // Nothing may reopen the panel: the view still fits, but the component is no longer held.
  Frames(kSecondFrames);
  EXPECT_FALSE(Open());

  TakeComponent();
  LetGo(HandSide::Right);
  Frames(10);
  TakeComponent();
  EXPECT_TRUE(Open()) << "the panel was still active; isOpened was cleared, so it opens anew";
  // The pending close is counted from the release: 10 frames, 1 for the second grab and 38 here
  // make 49, so the next frame is the 50th and hides the panel.
  Frames(kSecondFrames - 12);
  EXPECT_TRUE(Open());
  Frames(1);
  EXPECT_FALSE(Open()) << "the pending close still hides it";
  Frames(1);
  EXPECT_TRUE(Open());
}

TEST_F(ComponentInformationTest, ThePanelTurnsAlongTheViewEveryFrameOpenOrNot) {
  LoadPanel();
  // A direction off every axis, so a panel that kept its starting rotation or followed only yaw
  // would not match.
  player.Look(testkit::kHeadPosition, {0.3f, -0.2f, 1});
  Frames(1);
  EXPECT_FALSE(Open());
  EXPECT_TRUE(testing_support::SameRotation(Panel()->rotation(), rig.head->rotation()));
}

}  // namespace
