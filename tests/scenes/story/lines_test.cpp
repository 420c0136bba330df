/*
 * Places one solar panel on an east roof anchor and one on a south anchor, starts the day and
 * checks their connection lines and particles in the morning and at midday. The panels are made by
 * the grabbable builder directly in the loaded story scene and carried to the roof by hand. Both
 * must be registered as active connections before the day starts, since the later checks compare
 * how the two sides change.
 */
#include "scenes/story/lines.hpp"

#include <gtest/gtest.h>

#include "energy/line_controller.hpp"
#include "engine/presentation.hpp"
#include "scenes/builders.hpp"
#include "scenes/scene_fixture.hpp"

namespace {

using energy::LineController;
using scenes_test::SceneTest;

class StoryLines : public SceneTest {
 protected:
  // The right hand carries `g` to `where` and lets go there.
  void Carry(const vr::Grabbable& g, const glm::vec3& where) {
    player.Grab(vr::HandSide::Right, g);
    Play(0.1);
    player.SetHandPosition(vr::HandSide::Right, where);
    Play(0.1);
    player.LetGo(vr::HandSide::Right);
    Play(0.1);
  }
  void PressStart() {
    // The button has to be made interactable before the touch, or the press would be refused and
    // the day would not start.
    UnlockDayButton();
    player.Touch(vr::HandSide::Right, *engine.scene().Find("StartButton"));
    Play(0.1);
    // Takes the hand off the button again so that it does not rest there for the whole day.
    player.SetHandPosition(vr::HandSide::Right, {0.4f, 1.0f, -0.2f});
  }
  char Connection(const char* anchor) {
    auto* line = engine.scene().FindPath(std::string("House/Roof/") + anchor + "/Connection");
    const glm::vec4 c = line->Get<engine::LineRenderer>()->sharedMaterial(0)->GetColor("_EmissionColor");
    // Colours are compared exactly; one that is neither kGreen nor kWhite gives '?', which fails
    // either expectation below.
    return c == LineController::kGreen ? 'G' : c == LineController::kWhite ? 'W' : '?';
  }
};

TEST_F(StoryLines, EastPanelsGlowInTheMorningAndStopAtMiddayWhileSouthPanelsGoOn) {
  engine.LoadSceneNow(1);
  engine::Scene& scene = engine.scene();
  auto east = scenes::BuildGrabbable(
      scene,
      {.name = "East panel", .position = {0.2f, 1.0f, 0.3f}, .placementTag = "Solar", .particles = true});
  auto south = scenes::BuildGrabbable(
      scene,
      {.name = "South panel", .position = {-0.2f, 1.0f, 0.3f}, .placementTag = "Solar", .particles = true});
  Play(1.0);
  Carry(*east.grabbable, scene.FindPath("House/Roof/Anchor SolarEast 0")->position());
  Carry(*south.grabbable, scene.FindPath("House/Roof/Anchor SolarSouth 0")->position());
  ASSERT_EQ(LineController::activeSolarConnectionsEast.size(), 1u);
  ASSERT_EQ(LineController::activeSolarConnectionsSouth.size(), 1u);
  PressStart();

  // Ten seconds of play make one hour: 80 bring the day to hour 8, and 40 more bring it to hour
  // 12.
  Play(80.0);  // hour 8: morning
  EXPECT_EQ(Connection("Anchor SolarEast 0"), 'G');
  EXPECT_EQ(Connection("Anchor SolarSouth 0"), 'G');
  EXPECT_TRUE(east.particles->emitting);
  EXPECT_TRUE(south.particles->emitting);

  Play(40.0);  // hour 12: midday
  // The east side must have changed on both signs, line and particles, while the south side keeps
  // both, so a change that hit the whole roof would fail here.
  EXPECT_EQ(Connection("Anchor SolarEast 0"), 'W');
  EXPECT_EQ(Connection("Anchor SolarSouth 0"), 'G');
  EXPECT_FALSE(east.particles->emitting);
  EXPECT_TRUE(south.particles->emitting);
  EXPECT_TRUE(scene.FindPath("House/Lines/mainLine")->activeSelf());
  EXPECT_EQ(Errors(), std::vector<std::string>{});
}

}  // namespace
