#include "scenes/story/story.hpp"

#include "energy/daytime_cycle.hpp"
#include "energy/energy_management.hpp"
#include "engine/timeline.hpp"
#include "scenes/scene_fixture.hpp"
#include "vr/avatar.hpp"

namespace {

using scenes_test::SceneTest;
using State = engine::TimelinePlayer::State;

TEST_F(SceneTest, TheStoryLoadsAndPlaysADayPressedOnWithoutAnErrorLine) {
  engine.LoadSceneNow(1);
  engine::Scene& scene = engine.scene();
  EXPECT_EQ(scene.Validate(), "");
  ASSERT_NE(scene.FindPath("House/Lamp 3/Light"), nullptr);
  Play(2.0);
  // The start button sits within reach of the right hand.
  engine::SceneObject* start = scene.Find("StartButton");
  ASSERT_NE(start, nullptr);
  UnlockDayButton();
  player.Touch(vr::HandSide::Right, *start);
  Play(0.1);
  player.SetHandPosition(vr::HandSide::Right, {0.4f, 1.0f, -0.2f});
  auto* day = scene.Find("DaytimeCycle")->Get<engine::TimelinePlayer>();
  EXPECT_EQ(day->state(), State::Playing);
  Play(70.0);  // into the morning: the day part, a lamp and the washer were switched, every hour stepped
  EXPECT_TRUE(energy::EnergyManagement::morning);
  auto* energy = scene.Find("House")->Get<energy::EnergyManagement>();
  EXPECT_TRUE(energy->lights.at(0).active);
  EXPECT_TRUE(energy->washerActive);
  EXPECT_TRUE(engine.log().Contains("Animation Played"));
  EXPECT_EQ(Errors(), std::vector<std::string>{});
  EXPECT_EQ(scene.Validate(), "");
}

}  // namespace
