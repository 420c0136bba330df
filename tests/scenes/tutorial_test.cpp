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

}  // namespace
