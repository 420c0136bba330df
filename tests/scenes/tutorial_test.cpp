#include "scenes/tutorial/tutorial.hpp"

#include "scenes/scene_fixture.hpp"
#include "vr/avatar.hpp"

namespace {

using scenes_test::SceneTest;

TEST_F(SceneTest, TheTutorialLoadsAndPlaysWithoutAnErrorLine) {
  engine.LoadSceneNow(0);
  EXPECT_EQ(engine.scene().Validate(), "");
  ASSERT_NE(vr::LocalAvatar::Of(engine.scene()), nullptr);
  EXPECT_NE(engine.scene().MainCamera(), nullptr);
  Play(3.0);
  EXPECT_EQ(Errors(), std::vector<std::string>{});
}

// The tutorial writes three log lines a frame: an hour of it leaves only the log's window of lines (frames of
// a quarter second keep the test short; the window fills either way).
TEST_F(SceneTest, AnHourIdleInTheTutorialKeepsOnlyTheLogsWindowAndABoundedAudioRecord) {
  engine.LoadSceneNow(0);
  engine.Run(3600.0, 250000);
  const engine::DevLog& log = engine.log();
  EXPECT_EQ(log.lines().size(), engine::DevLog::kWindow);
  EXPECT_GE(log.dropped(), 3u * 4 * 3600 - engine::DevLog::kWindow);
  EXPECT_LE(engine.audioLog().entries().size(), engine::AudioLog::kWindow);
  EXPECT_EQ(Errors(), std::vector<std::string>{});
}

}  // namespace
