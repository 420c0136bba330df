/*
 * Checks the text lookup for grabbed components and the panel that shows it. The lookup is tested
 * alone by name; the fixture then builds a canvas, two grabbable copies and an anchor, and drives
 * grabs, releases and placements through frames. A grab sets text, canvas and animator flag
 * together, whereas a release clears the flag first and hides the canvas only after a wait. The
 * remaining tests probe that wait: a new grab, a placement, a second holding hand and repeated
 * closes.
 */
#include "interaction/component_info.hpp"

#include <gtest/gtest.h>

#include <string>

#include "engine/animator.hpp"
#include "engine/presentation.hpp"
#include "interaction/interaction_fixture.hpp"
#include "vr/grabbable.hpp"

namespace {

using interaction::ComponentInfo;
using vr::HandSide;

constexpr glm::vec3 kAnchorPosition{0.0f, 1.0f, 1.5f};
constexpr int kCloseFrames = 18;  // the first 20 ms frame at or after 0.35 s

// The match is exact: it is case sensitive and needs "(Clone)" exactly once. The bare template
// name, the lower-case form, the doubled suffix and the empty name all fall through to "Object
// Unknown".
TEST(ComponentInfoTexts, EachKnownCopyNameHasItsTextAndAnyOtherNameIsUnknown) {
  const struct {
    const char* name;
    const char* text;
  } rows[] = {
      {"SolarPanelGrabbable(Clone)", "Solar Panel\nProduction: 123 kwH"},
      {"LadestationGrabbable(Clone)", "Ladestation\nZum Laden des Autos"},
      {"SpeicherGrabbable(Clone)", "Speicher\nStorage: 456 kwH"},
      {"WechselrichterGrabbable(Clone)", "Wechselrichter\nFür die Versorgung der Verbraucher"},
      {"ZweirichtungszaehlerGrabbable(Clone)", "Zweirichtungszäehler\nZum Abgeben von überflüssigen Strom"},
      {"SolarPanelGrabbable", "Object Unknown"},
      {"solarpanelgrabbable(clone)", "Object Unknown"},
      {"SolarPanelGrabbable(Clone)(Clone)", "Object Unknown"},
      {"", "Object Unknown"},
  };
  for (const auto& r : rows) EXPECT_EQ(ComponentInfo::TextFor(r.name), r.text) << r.name;
}

// The name panel (script on its own object, canvas inactive at load), two copies of component templates
// within reach of either hand, and an anchor.
class ComponentInfoTest : public testkit::InteractionTest {
 protected:
  void SetUp() override {
    InteractionTest::SetUp();
    Load([](engine::Scene& s) {
      engine::SceneObject& canvas = s.CreateObject("InfoCanvas");
      canvas.Add<engine::Animator>();
      canvas.Add<engine::TextLabel>(engine::TextLabel::Kind::Rich);
      canvas.SetActive(false);
      auto& info = s.CreateObject("NamePanel").Add<ComponentInfo>();
      info.infoCanvas = &canvas;
      // The panel script sits on another object than the canvas, so its references are wired by
      // hand, here to parts of a canvas that is already inactive.
      info.infoCanvasAnimator = canvas.Get<engine::Animator>();
      info.componentInfoText = canvas.Get<engine::TextLabel>();
      auto grabbable = [](engine::SceneObject& o) { o.Add<vr::Grabbable>(); };
      // Copies made from a template are found under the template name plus "(Clone)", which is the
      // form the text lookup expects.
      s.Instantiate({"SolarPanelGrabbable", grabbable}, {0.2f, 1, 1}, {1, 0, 0, 0});
      s.Instantiate({"SpeicherGrabbable", grabbable}, {-0.2f, 1, 1}, {1, 0, 0, 0});
      s.CreateObject("Anchor").Add<vr::PlacementAnchor>().object().SetLocalPosition(kAnchorPosition);
    });
  }
  // Both the object and its grabbable are dereferenced unchecked, so the name must be that of a
  // loaded copy, suffix included.
  vr::Grabbable& Component(const char* name) { return *engine.scene().Find(name)->Get<vr::Grabbable>(); }
  vr::Grabbable& Solar() { return Component("SolarPanelGrabbable(Clone)"); }
  bool CanvasActive() { return engine.scene().Find("InfoCanvas")->activeSelf(); }
  bool OpenFlag() { return engine.scene().Find("InfoCanvas")->Get<engine::Animator>()->GetBool("WatchOn?"); }
  std::string Text() { return engine.scene().Find("InfoCanvas")->Get<engine::TextLabel>()->text; }
};

TEST_F(ComponentInfoTest, AGrabLogsTheObjectAndTheAvatarAndOpensThePanelWithTheComponentsText) {
  // Drops whatever loading logged, because the log is compared as a whole below.
  engine.log().Clear();
  Take(HandSide::Right, Solar());
  EXPECT_EQ(engine.log().Texts(),
            std::vector<std::string>{"Object SolarPanelGrabbable(Clone) was grabbed by Avatar"});
  EXPECT_EQ(Text(), "Solar Panel\nProduction: 123 kwH");
  EXPECT_TRUE(CanvasActive());
  EXPECT_TRUE(OpenFlag());
}

TEST_F(ComponentInfoTest, ReleasingClearsTheFlagAtOnceAndHidesTheCanvasAfterTheCloseWait) {
  Take(HandSide::Right, Solar());
  LetGo(HandSide::Right);
  EXPECT_FALSE(OpenFlag());
  // After 17 frames 0.34 s have passed, still short of 0.35 s; the 18th brings 0.36 s and hides
  // the canvas.
  Frames(kCloseFrames - 1);
  EXPECT_TRUE(CanvasActive());
  Frames(1);
  EXPECT_FALSE(CanvasActive());
  EXPECT_EQ(Text(), "Solar Panel\nProduction: 123 kwH") << "the label keeps its last text";
}

TEST_F(ComponentInfoTest, AGrabDuringTheCloseWaitStopsTheCloseAndThePanelStaysOpen) {
  Take(HandSide::Right, Solar());
  LetGo(HandSide::Right);
  // Five frames are 0.1 s, well inside the close wait, so a close is still pending when the other
  // hand grabs.
  Frames(5);
  Take(HandSide::Left, Component("SpeicherGrabbable(Clone)"));
  // Runs 36 frames, past the point where the pending close would have hidden the canvas, and
  // checks each one so that a brief flicker also fails.
  for (int i = 0; i < 2 * kCloseFrames; ++i) {
    Frames(1);
    ASSERT_TRUE(CanvasActive()) << "frame " << i;
    ASSERT_TRUE(OpenFlag()) << "frame " << i;
  }
  EXPECT_EQ(Text(), "Speicher\nStorage: 456 kwH");
}

TEST_F(ComponentInfoTest, PlacingTheHeldObjectClosesThePanelLikeARelease) {
  Take(HandSide::Right, Solar());
  // The hand carries the object to the anchor for one frame before letting go, so the release ends
  // in a placement; the assertion on currentAnchor confirms that.
  player.SetHandPosition(HandSide::Right, kAnchorPosition);
  Frames(1);
  LetGo(HandSide::Right);
  ASSERT_EQ(Solar().currentAnchor(), engine.scene().Find("Anchor")->Get<vr::PlacementAnchor>());
  EXPECT_FALSE(OpenFlag());
  Frames(kCloseFrames);
  EXPECT_FALSE(CanvasActive());
}

TEST_F(ComponentInfoTest, ThePanelStaysOpenWhileTheOtherHandStillHoldsAComponentAndNamesIt) {
  Take(HandSide::Right, Solar());
  Take(HandSide::Left, Component("SpeicherGrabbable(Clone)"));
  EXPECT_EQ(Text(), "Speicher\nStorage: 456 kwH");
  // The hand that grabbed last lets go first, so the text must return to the component still held
  // in the other hand, and no close may start even after twice the wait.
  LetGo(HandSide::Left);
  Frames(2 * kCloseFrames);
  EXPECT_TRUE(CanvasActive());
  EXPECT_TRUE(OpenFlag());
  EXPECT_EQ(Text(), "Solar Panel\nProduction: 123 kwH");
  LetGo(HandSide::Right);
  Frames(kCloseFrames);
  EXPECT_FALSE(CanvasActive());
}

TEST_F(ComponentInfoTest, OneReleaseRunsOneCloseSequence) {
  Take(HandSide::Right, Solar());
  auto& animator = *engine.scene().Find("InfoCanvas")->Get<engine::Animator>();
  // Recording begins after the grab, which keeps the opening call out of the list. The 54 frames
  // that follow leave time for a second close to show up as an extra entry.
  animator.recordCalls = true;
  LetGo(HandSide::Right);
  Frames(3 * kCloseFrames);
  EXPECT_EQ(animator.calls(), std::vector<std::string>{"SetBool WatchOn? false"});
}

}  // namespace
