#include <gtest/gtest.h>

#include "engine/presentation.hpp"
#include "scenes/scene_fixture.hpp"
#include "story/tutorial.hpp"
#include "vr/grabbable.hpp"

namespace {

using vr::HandSide;

// Scene 0 as the program registers it, played by the player driver alone.
class TutorialRun : public scenes_test::SceneTest {
 protected:
  engine::SceneObject& At(const char* path) {
    engine::SceneObject* o = engine.scene().FindPath(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  template <class T>
  T& At(const char* path) {
    return *At(path).Get<T>();
  }
  bool Shown(const char* path) { return At(path).activeInHierarchy(); }
};

TEST_F(TutorialRun, ThePlayerChoosesTheGirlActivatesTheWatchAndStartsTheStory) {
  engine.LoadSceneNow(0);
  Play(0.6);
  ASSERT_TRUE(Shown("Tutorial Panel/Slide 0"));

  player.PressUI(HandSide::Right, At<engine::UIButton>("Tutorial Panel/Weiter"));
  Play(0.1);
  EXPECT_TRUE(Shown("Tutorial Panel/Slide 1"));

  player.Grab(HandSide::Right, At<vr::Grabbable>("Girl"));
  Play(0.1);
  EXPECT_TRUE(Shown("Tutorial Panel/Slide 2"));
  EXPECT_TRUE(Shown("Avatar Anchor/Girl Preview"));
  player.SetHandPosition(HandSide::Right, At("Avatar Anchor").position());
  Play(0.1);
  player.LetGo(HandSide::Right);
  Play(0.1);
  EXPECT_TRUE(Shown("Tutorial Panel/Slide 3"));
  EXPECT_EQ(story::Tutorial::voiceIndex, 2);
  EXPECT_TRUE(Shown("Avatar/LeftHand/Watch/Notification"));

  // The left wrist comes into view; the right finger tip presses the watch's button.
  player.SetHandPosition(HandSide::Left, {-0.05f, 1.35f, 0.45f});
  player.SetHandPosition(HandSide::Right, {0.4f, 1.0f, -0.2f});
  Play(0.1);
  player.Touch(HandSide::Right, At("Avatar/LeftHand/Watch/WatchButton"));
  Play(0.1);
  player.SetHandPosition(HandSide::Right, {0.4f, 1.0f, -0.2f});
  Play(0.1);
  EXPECT_TRUE(Shown("Tutorial Panel/Slide 4"));
  EXPECT_TRUE(Shown("Avatar/LeftHand/Watch/WatchCanvas"));
  EXPECT_FALSE(Shown("Avatar/LeftHand/Watch/Notification"));

  player.PressUI(HandSide::Right, At<engine::UIButton>("Tutorial Panel/Start"));
  Play(0.25);
  EXPECT_EQ(engine.scene().buildIndex(), 0);
  EXPECT_TRUE(engine.log().Contains("Lade den Dachboden"));
  EXPECT_EQ(Errors(), std::vector<std::string>{});
  Play(0.3);
  EXPECT_EQ(engine.scene().buildIndex(), 1);
  EXPECT_EQ(story::Tutorial::voiceIndex, 2);
}

// The step machine first sets the panel's buttons in the frame update, after the first frame's presses: at
// step 0 only "Weiter" may click, from the first frame of every load on. "Zurück" would give step -1 (no
// slide, nothing pressable or takeable, for good) and "Start" would start the story with no narrator.
TEST_F(TutorialRun, InTheFirstFrameOfEveryLoadOnlyWeiterClicks) {
  struct Case {
    const char* button;
    int step;  // after the press
  };
  const Case cases[] = {
      {"Tutorial Panel/Zurück", 0}, {"Tutorial Panel/Start", 0}, {"Tutorial Panel/Weiter", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    for (int load = 0; load < 2; ++load) {  // the reset loads scene 0 again
      engine.LoadSceneNow(0);
      player.PressUI(HandSide::Right, At<engine::UIButton>(c.button));
      engine.Step(kFrame);
      EXPECT_EQ(engine.scene().FindPath("Tutorial")->Get<story::Tutorial>()->tutorialStep, c.step);
      Play(1.0);
      EXPECT_EQ(engine.scene().buildIndex(), 0);
      EXPECT_TRUE(Shown(c.step == 0 ? "Tutorial Panel/Slide 0" : "Tutorial Panel/Slide 1"));
    }
  }
  EXPECT_FALSE(engine.log().Contains("Lade den Dachboden"));
  EXPECT_EQ(Errors(), std::vector<std::string>{});
}

}  // namespace
