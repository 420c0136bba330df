/*
 * Opens and closes a HoloWatch on the left wrist and checks canvas, shimmer, marker, projector
 * glow and button range frame by frame. The watch is open only while its own switch, flipped by
 * ToggleWatch, is on and the static enableWatch permits it. Turning the wrist out of an angle
 * window around its angle at opening switches it off, and the canvas is hidden only after a delay
 * of 0.35 s. Most tests call LoadWatch and then Open, and count frames of 0.02 s to stand on
 * either side of that delay.
 */
#include "interaction/holo_watch.hpp"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/animator.hpp"
#include "engine/expect_vec.hpp"
#include "engine/material.hpp"
#include "engine/renderer.hpp"
#include "engine/rotation.hpp"
#include "interaction/interaction_fixture.hpp"
#include "scenes/watch.hpp"

namespace {

using interaction::HoloWatch;
using vr::HandSide;
using Window = HoloWatch::AngleWindow;

class HoloWatchTest : public testkit::InteractionTest {
 protected:
  // The scenes' watch on the left wrist; with fewer projector materials the list is cut short, and the
  // slot `emptySlot` (when there is one) is left empty.
  void LoadWatch(size_t projectorMaterials = 3, int deviation = 30, int emptySlot = -1) {
    Load([this, projectorMaterials, deviation, emptySlot](engine::Scene& scene) {
      const scenes::Watch w = scenes::BuildWatch(scene, rig, {.maxAngleDeviation = deviation});
      engine::Renderer& renderer = *w.watch->holoProjector->Get<engine::Renderer>();
      // This is a local copy of the list, so the changes below reach the renderer only through
      // SetSharedMaterials.
      std::vector<engine::Material*> materials = renderer.sharedMaterials();
      materials.resize(projectorMaterials);
      // The slot is emptied after the resize, so emptySlot has to be below projectorMaterials.
      if (emptySlot >= 0) materials[static_cast<size_t>(emptySlot)] = nullptr;
      renderer.SetSharedMaterials(materials);
      button_ = w.button.button;
      shimmerAnimator_ = w.shimmer->Get<engine::Animator>();
      watch_ = w.watch;
    });
  }

  engine::SceneObject& wrist() { return *rig.avatar->HandBone(HandSide::Left); }
  void TurnWrist(glm::vec3 degrees) { wrist().SetLocalEulerAngles(degrees); }
  engine::SceneObject& canvas() { return *watch_->watchCanvas; }
  engine::SceneObject& shimmer() { return *watch_->shimmer; }
  engine::SceneObject& marker() { return *watch_->notification; }
  engine::Animator& canvasAnimator() { return *watch_->watchCanvasAnimator; }
  engine::Renderer& projector() { return *watch_->holoProjector->Get<engine::Renderer>(); }
  // The glow is read from the third slot, which must hold a material; the tests with a short list
  // or an empty slot do not call this.
  glm::vec4 Glow() { return projector().sharedMaterial(2)->GetColor("_EmissionColor"); }
  // Sets the permission, flips the switch and runs the frame that applies the open state.
  // ToggleWatch flips rather than sets, so calling this on a watch that is already switched on
  // would close it.
  void Open() {
    HoloWatch::enableWatch = true;
    watch_->ToggleWatch();
    Frames(1);
  }

  engine::Handle<interaction::VRButton> button_;
  engine::Handle<engine::Animator> shimmerAnimator_;
  engine::Handle<HoloWatch> watch_;
};

struct WindowCase {
  float open;
  int deviation;
  float min, max;
  std::vector<float> inside, outside;
};

TEST(HoloWatchWindow, WindowsAroundTheOpeningAngleWrapPast360AndExcludeTheirBounds) {
  // For 350 with a deviation of 20, the lower bound is 330 and the upper one 370, which wraps to
  // 10. The minimum is then above the maximum, and an angle is inside when it is above 330 or
  // below 10. For 10 the lower bound of -10 wraps to 350 in the same way.
  const WindowCase cases[] = {
      {350, 20, 330, 10, {335, 5, 359.5f, 0}, {10, 20, 330, 180}},
      {100, 20, 80, 120, {90, 80.01f, 119.99f}, {80, 120, 200, 0}},
      {340, 20, 320, 360, {350, 359.99f}, {320, 0, 10}},  // a sum of exactly 360 does not wrap
      {10, 20, 350, 30, {0, 355, 29}, {350, 30, 180}},
      {0, 0, 0, 0, {}, {0, 1, 359}},  // no deviation: nothing is inside
  };
  for (const WindowCase& c : cases) {
    const Window w = Window::Around(c.open, c.deviation);
    EXPECT_EQ(w.min, c.min) << "open " << c.open;
    EXPECT_EQ(w.max, c.max) << "open " << c.open;
    for (float a : c.inside) EXPECT_TRUE(w.Contains(a)) << "open " << c.open << ", angle " << a;
    for (float a : c.outside) EXPECT_FALSE(w.Contains(a)) << "open " << c.open << ", angle " << a;
  }
}

TEST_F(HoloWatchTest, OpeningShowsTheCanvasAndShimmerGlowsBlueWidensThePointingRangeAndHidesTheMarker) {
  LoadWatch();
  Open();
  EXPECT_TRUE(canvas().activeSelf());
  EXPECT_TRUE(shimmer().activeSelf());
  EXPECT_FALSE(marker().activeSelf());
  EXPECT_TRUE(canvasAnimator().GetBool("CanvasActive?"));
  EXPECT_EQ(shimmerAnimator_->TriggerCount("FadeIn"), 1);
  // The range is 0.36 while open and goes back to 0.25 when the watch closes.
  EXPECT_FLOAT_EQ(button_->pointingRange, 0.36f);
  EXPECT_EQ(Glow(), glm::vec4(0, 13.2f, 38.2f, 0.2f));
  EXPECT_FALSE(engine.scene().FindMaterial("HoloProjector")->HasColor("_EmissionColor"))
      << "the renderer's own copy glows, not the shared material";
  Frames(3);
  EXPECT_EQ(shimmerAnimator_->TriggerCount("FadeIn"), 4) << "the open state is applied every frame";
}

TEST_F(HoloWatchTest, TheClosedWatchGlowsGreenAndClosesItsCanvasOnce0_35SecondsAfterTheChange) {
  LoadWatch();
  EXPECT_EQ(Glow(), glm::vec4(1.4f, 16.8f, 3.9f, 0.1f));
  Open();
  watch_->ToggleWatch();
  Frames(1);
  EXPECT_EQ(Glow(), glm::vec4(1.4f, 16.8f, 3.9f, 0.1f));
  EXPECT_FLOAT_EQ(button_->pointingRange, 0.25f);
  EXPECT_FALSE(canvasAnimator().GetBool("CanvasActive?"));
  // The count is taken after the closing frame. Unlike FadeIn, which is triggered again on each
  // open frame, FadeOut must not rise from here on.
  const int fadeOuts = shimmerAnimator_->TriggerCount("FadeOut");
  Frames(16);  // 0.32 s after the change
  EXPECT_TRUE(canvas().activeSelf());
  EXPECT_TRUE(shimmer().activeSelf());
  // Two more frames make 18, or 0.36 s, which is just past the delay.
  Frames(2);
  EXPECT_FALSE(canvas().activeSelf());
  EXPECT_FALSE(shimmer().activeSelf());
  Frames(20);
  EXPECT_EQ(shimmerAnimator_->TriggerCount("FadeOut"), fadeOuts) << "one closing sequence per change";
}

// An earlier close still waiting must not hide the canvas of a watch opened again.
TEST_F(HoloWatchTest, TheCanvasIsActiveAtTheEndOfEveryFrameWhileTheWatchIsOpen) {
  LoadWatch();
  Frames(5);  // closed from the start: a closing sequence is waiting
  HoloWatch::enableWatch = true;
  for (int round = 0; round < 3; ++round) {
    watch_->ToggleWatch();
    // Thirty frames are 0.6 s, longer than the delay, so a close left over from before the toggle
    // would run out within this loop and be caught.
    for (int i = 0; i < 30; ++i) {
      Frames(1);
      ASSERT_TRUE(watch_->IsOpen());
      ASSERT_TRUE(canvas().activeSelf()) << "round " << round << ", frame " << i;
      ASSERT_TRUE(shimmer().activeSelf()) << "round " << round << ", frame " << i;
    }
    watch_->ToggleWatch();
    Frames(3);  // closed for less than 0.35 s
    EXPECT_TRUE(canvas().activeSelf());
  }
}

// A closing sequence cut off by hiding the watch must not leave the canvas showing on a closed watch.
TEST_F(HoloWatchTest, AWatchHiddenWhileItClosesHidesItsCanvasOnceShownAgain) {
  LoadWatch();
  Open();
  watch_->ToggleWatch();
  Frames(2);  // closing, 0.35 s not yet over
  watch_->object().SetActive(false);
  Frames(30);
  watch_->object().SetActive(true);
  // Twenty frames are 0.4 s, enough for a closing sequence that starts over with its full delay
  // once the watch is shown.
  Frames(20);
  EXPECT_FALSE(watch_->IsOpen());
  EXPECT_FALSE(canvas().activeSelf());
  EXPECT_FALSE(shimmer().activeSelf());
}

TEST_F(HoloWatchTest, ATogglePermittedLaterOpensTheWatchAndClearingThePermissionClosesIt) {
  LoadWatch();
  // The permission has not been given yet, so the switch goes on while the watch stays closed.
  // Setting enableWatch later is then enough to open it without another toggle.
  watch_->ToggleWatch();
  Frames(1);
  EXPECT_TRUE(watch_->IsSwitchedOn());
  EXPECT_FALSE(canvasAnimator().GetBool("CanvasActive?"));
  Frames(30);
  EXPECT_FALSE(canvas().activeSelf());
  HoloWatch::enableWatch = true;
  Frames(1);
  EXPECT_TRUE(canvas().activeSelf());
  HoloWatch::enableWatch = false;
  Frames(1);
  EXPECT_FALSE(canvasAnimator().GetBool("CanvasActive?"));
  EXPECT_TRUE(watch_->IsSwitchedOn()) << "the switch stays on; only the permission went";
}

TEST_F(HoloWatchTest, AMarkerShownWhileOpenIsHiddenAgainByTheNextFrame) {
  LoadWatch();
  Open();
  marker().SetActive(true);
  Frames(1);
  EXPECT_FALSE(marker().activeSelf());
}

TEST_F(HoloWatchTest, TurningTheWristOutOfTheWindowClosesTheWatchOneFrameLater) {
  LoadWatch(3, 30);
  // With a deviation of 30 the X window runs from 340 to 40 and the Y window from 320 to 20. So 35
  // on X is still inside, while 300 on Y is out.
  TurnWrist({10, 350, 0});  // both windows wrap past 360
  Open();
  TurnWrist({35, 350, 0});  // still inside on X
  Frames(1);
  EXPECT_TRUE(watch_->IsSwitchedOn());
  TurnWrist({10, 300, 0});  // out on Y
  Frames(1);
  // The switch goes off in the frame that finds the wrist outside, but the animator follows only
  // in the next one, so code that reads both can see them disagree for one frame.
  EXPECT_FALSE(watch_->IsSwitchedOn());
  EXPECT_TRUE(canvasAnimator().GetBool("CanvasActive?")) << "the frame that finds the wrist outside is open";
  Frames(1);
  EXPECT_FALSE(canvasAnimator().GetBool("CanvasActive?"));
}

TEST_F(HoloWatchTest, TogglingOnCentresTheWindowOnTheWristNowWhereverItWasBefore) {
  LoadWatch(3, 20);
  TurnWrist({0, 200, 0});
  Open();
  watch_->ToggleWatch();  // off
  TurnWrist({0, 90, 0});
  // The window now runs from 70 to 110. Had it stayed around 200, from 180 to 220, the wrist at 90
  // would have closed the watch at once; 105 below is inside the new window only.
  watch_->ToggleWatch();  // on again, centred on 90
  Frames(1);
  EXPECT_TRUE(watch_->IsOpen());
  TurnWrist({0, 105, 0});
  Frames(2);
  EXPECT_TRUE(watch_->IsOpen());
}

TEST_F(HoloWatchTest, AProjectorWithFewerThanThreeMaterialsGetsNoGlowButTheWatchStillOpens) {
  LoadWatch(2);
  Open();
  // Setting a glow gives the renderer its own copy of a material, so a count of zero shows that no
  // slot was touched.
  EXPECT_EQ(projector().copyCount(), 0u);
  EXPECT_TRUE(canvas().activeSelf());
}

TEST_F(HoloWatchTest, AnEmptyProjectorSlotIsReportedOnceAndTheWatchStillOpensAndCloses) {
  LoadWatch(3, 30, 2);
  Frames(3);
  Open();
  EXPECT_TRUE(canvas().activeSelf());
  watch_->ToggleWatch();
  Frames(30);
  EXPECT_FALSE(canvas().activeSelf());
  // The log is compared as a whole: over 34 frames and both state changes the message must appear
  // exactly once, with nothing beside it.
  EXPECT_EQ(engine.log().Texts(),
            std::vector<std::string>{"HoloWatch: holoProjector 'HoloProjector' has no material in slot 2"});
}

TEST_F(HoloWatchTest, CanvasAndMarkerLookTheWayTheCameraLooksWithItsRoll) {
  LoadWatch();
  // The roll of 15 degrees is what the check of up() needs: a canvas that only faced the right way
  // but stayed upright would pass the forward check and fail that one.
  const glm::quat view = engine::EulerRotation({20, 40, 15});
  rig.head->SetRotation(view);
  Frames(1);
  for (engine::SceneObject* o : {&canvas(), &marker()}) {
    testing_support::ExpectNear(o->forward(), view * glm::vec3(0, 0, 1));
    testing_support::ExpectNear(o->up(), view * glm::vec3(0, 1, 0));
  }
}

TEST_F(HoloWatchTest, APressOfTheWatchsButtonOpensIt) {
  LoadWatch();
  HoloWatch::enableWatch = true;
  player.SetHandPosition(HandSide::Left, {-0.1f, 1.4f, 0.4f});  // the wrist held up before the view
  // The button sits on the wrist, so the left hand moves first and gets a frame before the right
  // hand reaches for it.
  Frames(1);
  TouchWith(HandSide::Right, button_->object());
  Frames(1);
  // ToggleWatch is not called here, so the press alone has to reach the watch and flip its switch.
  EXPECT_TRUE(watch_->IsOpen());
  EXPECT_TRUE(canvas().activeSelf());
}

}  // namespace
