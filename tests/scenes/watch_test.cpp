/*
 * Plays the wrist watch of the story scene with tracked hands: the left hand lifts it into view,
 * the right one touches its button, and the pages container has to go from hidden to shown. The
 * same press must also light the projector and leave the notification off.
 */
#include "scenes/watch.hpp"

#include <gtest/gtest.h>

#include "engine/renderer.hpp"
#include "interaction/holo_watch.hpp"
#include "scenes/scene_fixture.hpp"

namespace {

using interaction::HoloWatch;

class StoryWatchTest : public scenes_test::SceneTest {};

TEST_F(StoryWatchTest, TheStorysWatchOnTheLeftWristOpensByItsButtonAndShowsItsPagesContainer) {
  engine.LoadSceneNow(1);
  engine::Scene& scene = engine.scene();
  // The flag is static and so not part of the loaded scene; the test sets it itself because it
  // enters scene 1 directly.
  HoloWatch::enableWatch = true;
  Play(0.5);
  engine::SceneObject* pages = scene.FindPath("Avatar/LeftHand/Watch/WatchCanvas/Pages");
  ASSERT_NE(pages, nullptr);
  EXPECT_FALSE(pages->activeInHierarchy());
  // The left wrist held up before the view; the right finger tip presses the watch's button.
  player.SetHandPosition(vr::HandSide::Left, {-0.1f, 1.4f, 0.4f});
  // Time passes between raising the wrist and touching, so that the watch has followed the hand
  // before the finger goes to its button.
  Play(0.1);
  engine::SceneObject* button = scene.FindPath("Avatar/LeftHand/Watch/WatchButton");
  ASSERT_NE(button, nullptr);
  player.Touch(vr::HandSide::Right, *button);
  Play(0.1);
  EXPECT_TRUE(pages->activeInHierarchy());
  const engine::Renderer* projector =
      scene.FindPath("Avatar/LeftHand/Watch/HoloProjector")->Get<engine::Renderer>();
  EXPECT_EQ(projector->sharedMaterial(2)->GetColor("_EmissionColor"), HoloWatch::kOpenEmission);
  EXPECT_FALSE(scene.FindPath("Avatar/LeftHand/Watch/Notification")->activeSelf());
  EXPECT_EQ(Errors(), std::vector<std::string>{});
  EXPECT_EQ(scene.Validate(), "");
}

}  // namespace
