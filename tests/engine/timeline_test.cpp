#include <gtest/gtest.h>

#include "engine/timeline.hpp"
#include "test_scene.hpp"

namespace {

struct TimelineFixture : ::testing::Test {
  testing_support::TestEngine t;
  engine::TimelinePlayer* player = nullptr;
  std::vector<std::string> fired;
  TimelineFixture() {
    player = &t.scene().CreateObject("day").Add<engine::TimelinePlayer>();
    player->duration = 1.0;
    for (double at : {0.0, 0.5, 1.0})
      player->AddSignal(at, [this, at] { fired.push_back(std::to_string(at)); });
  }
};

TEST_F(TimelineFixture, AStoppedPlayerReportsPausedAtTimeZero) {
  EXPECT_EQ(player->state(), engine::TimelinePlayer::State::Paused);
  player->Play();
  t.Frames(10, 50000);
  player->Stop();
  EXPECT_EQ(player->state(), engine::TimelinePlayer::State::Paused);
  EXPECT_EQ(player->time(), 0.0);
}

TEST_F(TimelineFixture, SignalsFireWhenPlayTimeCrossesThemForwardOnly) {
  player->Play();  // between frames: the next frame advances it, and the signal at 0 fires
  t.Frame(50000);
  EXPECT_DOUBLE_EQ(player->time(), 0.05);
  EXPECT_EQ(fired, (std::vector<std::string>{std::to_string(0.0)}));
  t.Frames(9, 50000);  // time 0.5
  EXPECT_EQ(fired.size(), 2u);
  player->Pause();
  t.Frames(20, 50000);
  EXPECT_DOUBLE_EQ(player->time(), 0.5);
  player->Stop();  // a rewind fires nothing
  EXPECT_EQ(fired.size(), 2u);
  player->Play();
  t.Frames(30, 50000);  // held at the end; each signal once more
  EXPECT_EQ(fired.size(), 5u);
  EXPECT_DOUBLE_EQ(player->time(), 1.0);
  EXPECT_EQ(player->state(), engine::TimelinePlayer::State::Playing);
}

TEST_F(TimelineFixture, TheStopEndBehaviourRewindsAfterTheLastSignal) {
  player->endBehaviour = engine::TimelinePlayer::EndBehaviour::Stop;
  player->Play();
  t.Frames(30, 50000);
  EXPECT_EQ(fired.size(), 3u);
  EXPECT_EQ(player->state(), engine::TimelinePlayer::State::Paused);
  EXPECT_EQ(player->time(), 0.0);
}

// Plays the timeline from a physics step, before the timeline stage of the same frame (as a button does).
class StartsTheDay : public engine::Script {
 public:
  engine::TimelinePlayer* player = nullptr;
  bool go = false;

 protected:
  void OnPhysicsStep() override {
    if (go) player->Play();
    go = false;
  }
};

TEST_F(TimelineFixture, APlayerStartedDuringAFrameFirstAdvancesInTheNextFrame) {
  auto& starter = t.scene().CreateObject("starter").Add<StartsTheDay>();
  starter.player = player;
  starter.go = true;
  t.Frame(50000);
  EXPECT_EQ(player->time(), 0.0);
  EXPECT_TRUE(fired.empty());
  t.Frame(50000);
  EXPECT_DOUBLE_EQ(player->time(), 0.05);
  EXPECT_EQ(fired.size(), 1u);
}

TEST_F(TimelineFixture, ResumeContinuesAPausedPlayerOnlyAndLeavesAStoppedOneStopped) {
  using State = engine::TimelinePlayer::State;
  player->Resume();  // never played
  t.Frames(4, 50000);
  EXPECT_EQ(player->state(), State::Paused);
  EXPECT_EQ(player->time(), 0.0);
  EXPECT_TRUE(fired.empty()) << "a resume of a stopped player fires nothing";

  player->Play();
  t.Frames(4, 50000);
  player->Pause();
  t.Frames(2, 50000);
  player->Resume();
  t.Frames(2, 50000);
  EXPECT_EQ(player->state(), State::Playing);
  EXPECT_DOUBLE_EQ(player->time(), 0.3);

  for (auto stop : {+[](engine::TimelinePlayer& p) { p.Stop(); },
                    +[](engine::TimelinePlayer& p) {
                      p.Stop();
                      p.Pause();  // a pause does not make a stopped player resumable
                    }}) {
    stop(*player);
    player->Resume();
    t.Frames(2, 50000);
    EXPECT_EQ(player->state(), State::Paused);
    EXPECT_EQ(player->time(), 0.0);
  }
}

TEST_F(TimelineFixture, ResumeAfterTheStopEndBehaviourStoppedThePlayerDoesNothing) {
  player->endBehaviour = engine::TimelinePlayer::EndBehaviour::Stop;
  player->Play();
  t.Frames(25, 50000);  // past the end: stopped
  const size_t firedAtEnd = fired.size();
  player->Resume();
  t.Frames(4, 50000);
  EXPECT_EQ(player->state(), engine::TimelinePlayer::State::Paused);
  EXPECT_EQ(player->time(), 0.0);
  EXPECT_EQ(fired.size(), firedAtEnd);
}

// A signal bound to a target that is gone fires nothing and says so once; the other signals fire.
TEST_F(TimelineFixture, ASignalWhoseTargetIsGoneFiresNothingAndItsPlayerSaysSoOnce) {
  engine::SceneObject& target = t.scene().CreateObject("target");
  player->AddSignal(0.25, engine::Bind(target, &engine::SceneObject::SetActive, false));
  t.scene().Destroy(target);
  for (int pass = 0; pass < 2; ++pass) {
    player->Stop();
    player->Play();
    t.Frames(21, 50000);  // the whole second, to its end
  }
  EXPECT_EQ(fired.size(), 6u);
  EXPECT_EQ(t.engine.log().Texts(), std::vector<std::string>{"TimelinePlayer 'day': signals[3] is not set"});
}

}  // namespace
