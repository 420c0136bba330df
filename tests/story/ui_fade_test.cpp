/*
 * Checks the alpha a fade leaves on the elements under a panel after each frame, down to the final
 * zero. The fixture builds the panel and its owner anew for each test, Start runs the fade as a
 * routine of the owner, and world.Frame carries it on by 0.125 s. Each pass multiplies the alpha
 * it finds by the share of the duration left, so expected values are running products.
 */
#include "story/ui_fade.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "engine/presentation.hpp"
#include "engine/test_scene.hpp"

namespace {

using Kind = engine::TextLabel::Kind;

class FadeOwner final : public engine::Script {};

// A panel with an image, a plain and a rich label, a disabled image on an active child and an image on an
// inactive child; frames of 0.125 s.
class UIFadeTest : public ::testing::Test {
 protected:
  static constexpr std::int64_t kFrame = 125000;

  UIFadeTest() {
    engine::Scene& s = world.scene();
    engine::SceneObject& panel = s.CreateObject("Panel");
    this->panel = &panel;
    image = &panel.Add<engine::UIImage>();
    image->color = {0.2f, 0.4f, 0.6f, 1.0f};
    plain = &panel.Add<engine::TextLabel>(Kind::Plain);
    rich = &panel.Add<engine::TextLabel>(Kind::Rich);
    // Not 1, so a label left alone can be told from one set back to full alpha.
    rich->color.w = 0.8f;
    disabled = &s.CreateObject("Active", &panel).Add<engine::UIImage>();
    disabled->SetEnabled(false);
    engine::SceneObject& hidden = s.CreateObject("Hidden", &panel);
    hidden.SetActive(false);
    inactive = &hidden.Add<engine::UIImage>();
    owner = &s.CreateObject("Owner").Add<FadeOwner>();
    world.Frame(kFrame);  // the fade starts inside a frame of 0.125 s
  }
  // The routine's first pass runs inside this call at t = 0, where the factor is 1, so no alpha
  // changes until the next frame.
  void Start(float duration, Kind labels) {
    owner->StartRoutine(story::UIFade(*owner, panel, duration, labels));
  }

  testing_support::TestEngine world;
  engine::SceneObject* panel = nullptr;
  engine::UIImage* image = nullptr;
  engine::TextLabel* plain = nullptr;
  engine::TextLabel* rich = nullptr;
  engine::UIImage* disabled = nullptr;
  engine::UIImage* inactive = nullptr;
  FadeOwner* owner = nullptr;
};

TEST_F(UIFadeTest, EachPassScalesTheAlphaLeftByTheLastOneAndTheEndSetsExactlyZero) {
  Start(0.5f, Kind::Plain);
  // Passes at t = 0 (inside the start), 0.25, 0.5 and 0.75; then the final step.
  const float expected[] = {1.0f, 0.75f, 0.375f, 0.09375f, 0.0f};
  for (size_t frame = 0; frame < std::size(expected); ++frame) {
    // Frame 0 is the state right after Start. Frame 2 is 0.75 * 0.5 = 0.375 and frame 3 is 0.375 *
    // 0.25 = 0.09375.
    if (frame > 0) world.Frame(kFrame);
    EXPECT_FLOAT_EQ(image->color.w, expected[frame]) << "after frame " << frame;
    EXPECT_FLOAT_EQ(plain->color.w, expected[frame]) << "after frame " << frame;
    EXPECT_FLOAT_EQ(disabled->color.w, expected[frame]) << "a disabled image on an active object fades";
  }
  EXPECT_EQ(image->color, glm::vec4(0.2f, 0.4f, 0.6f, 0.0f));
  EXPECT_EQ(rich->color.w, 0.8f) << "labels of the other kind are not touched";
  EXPECT_EQ(inactive->color.w, 1.0f) << "an element on an inactive object keeps its alpha";
  EXPECT_TRUE(panel->activeSelf());
}

TEST_F(UIFadeTest, TheTutorialsCopyFadesRichLabelsAndLeavesPlainOnes) {
  Start(0.45f, Kind::Rich);
  // Four frames make 0.5 s, past the 0.45 s duration, so the last of them does the final step.
  for (int i = 0; i < 4; ++i) world.Frame(kFrame);
  EXPECT_EQ(rich->color.w, 0.0f);
  EXPECT_EQ(image->color.w, 0.0f);
  EXPECT_EQ(plain->color.w, 1.0f);
}

TEST_F(UIFadeTest, TwoFadesAtOnceEachScaleWhatTheOtherLeftAndTheFirstToFinishSetsZero) {
  Start(0.5f, Kind::Plain);
  world.Frame(kFrame);  // alpha 0.75
  Start(1.0f, Kind::Plain);
  EXPECT_FLOAT_EQ(image->color.w, 0.75f);  // the second fade's first pass is at t = 0
  world.Frame(kFrame);                     // 0.75 * 0.5 (first) * 0.875 (second)
  EXPECT_FLOAT_EQ(image->color.w, 0.75f * 0.5f * 0.875f);
  // The first fade ends in the second of these frames; the other then has only zero to scale.
  world.Frames(2, kFrame);
  EXPECT_EQ(image->color.w, 0.0f);
}

TEST_F(UIFadeTest, AFadeEndsWhereItStandsWhenItsOwnerIsDeactivated) {
  Start(0.5f, Kind::Plain);
  world.Frame(kFrame);
  owner->object().SetActive(false);
  // The routine stops with its owner: no later pass, and no final step to zero either.
  world.Frames(5, kFrame);
  EXPECT_FLOAT_EQ(image->color.w, 0.75f);
}

}  // namespace
