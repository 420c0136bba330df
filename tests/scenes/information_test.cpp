/*
 * Plays the story, loaded as scene 1, and checks what three inputs do in it: a key that switches
 * the hologram view, a hand that takes the meter, and a hand that turns the crank. Input goes
 * through the player driver, and frames are run after it before anything is read, because the
 * scene reacts while frames run. The results are read from scene objects found by name and from
 * the engine's log.
 */
#include "scenes/story/information.hpp"

#include <string>
#include <vector>

#include "engine/presentation.hpp"
#include "scenes/scene_fixture.hpp"
#include "vr/avatar.hpp"

namespace {

using scenes_test::SceneTest;
using vr::HandSide;

TEST_F(SceneTest, TheStorysHologramsStartTransparentAndTheUpArrowMakesTheDevicesOpaque) {
  engine.LoadSceneNow(1);
  Play(0.1);
  EXPECT_TRUE(engine.log().Contains("Updated Hologram Scene (Active: Hologram | Opaque Meshes: 0)."));
  player.PressKey(engine::Key::UpArrow);
  Play(0.1);
  EXPECT_TRUE(engine.log().Contains("Updated Hologram Scene (Active: Devices | Opaque Meshes: 4)."));
  auto* tv = engine.scene().FindPath("House/TV")->Get<engine::MeshRenderer>();
  EXPECT_EQ(tv->propertyBlock().GetFloat("_FresnelAmount"), 0.0f);
  EXPECT_EQ(Errors(), std::vector<std::string>{});
}

TEST_F(SceneTest, TheMeterOnTheTableIsNamedWhenTakenAndBringsUpItsCanvasButtonForTheFreeHand) {
  engine.LoadSceneNow(1);
  Play(0.1);
  engine::SceneObject& meter = *engine.scene().Find("ZweirichtungszaehlerGrabbable(Clone)");
  player.Grab(HandSide::Right, *meter.Get<vr::Grabbable>());
  Play(0.1);
  engine::SceneObject& panel = *engine.scene().Find("NamePanelCanvas");
  EXPECT_TRUE(panel.activeSelf());
  EXPECT_EQ(engine.scene().Find("NamePanelText")->Get<engine::TextLabel>()->text,
            "Zweirichtungszäehler\nZum Abgeben von überflüssigen Strom");
  // The free left hand comes within 0.15 of the meter while the right one still holds it, and the
  // two children are checked in that state.
  player.SetHandPosition(HandSide::Left, meter.position() + glm::vec3(-0.15f, 0, 0));
  Play(0.1);
  EXPECT_TRUE(meter.FindChild("InfoCanvasActivation")->activeSelf());
  EXPECT_TRUE(meter.FindChild("InfoPanel")->activeSelf()) << "held, looked at along its right axis, close by";
  player.SetHandPosition(HandSide::Left, {-0.4f, 1.0f, -0.2f});
  player.LetGo(HandSide::Right);
  Play(0.5);
  EXPECT_FALSE(panel.activeSelf());
  EXPECT_EQ(Errors(), std::vector<std::string>{});
}

TEST_F(SceneTest, AWristTurnOnTheCrankTurnsTheTurntableOnceLetGoAndItCoastsToRest) {
  engine.LoadSceneNow(1);
  Play(0.1);
  engine::SceneObject& crank = *engine.scene().Find("Crank");
  engine::SceneObject& turntable = *engine.scene().Find("Turntable");
  const glm::quat before = turntable.rotation();
  player.Grab(HandSide::Right, *crank.Get<vr::Grabbable>());
  // Single steps instead of Play keep it at one hand turn per frame, which matters because the
  // turntable's first move comes from the turn of the last held frame.
  engine.Step(kFrame);
  for (int i = 0; i < 6; ++i) {  // 10 degrees a frame about the vertical
    player.TurnHand(HandSide::Right, glm::angleAxis(glm::radians(10.0f), glm::vec3(0, 1, 0)));
    engine.Step(kFrame);
  }
  EXPECT_NEAR(crank.eulerAngles().y, 60.0f, 1e-3f);
  EXPECT_EQ(turntable.rotation(), before) << "held, the crank only measures";
  player.LetGo(HandSide::Right);
  engine.Step(kFrame);
  EXPECT_NEAR(turntable.localEulerAngles().z, 7.5f, 1e-3f) << "the last held frame's 10 degrees, capped";
  // Ten seconds let the coasting die out; the second after them may then change the angle by no
  // more than 0.01 degrees.
  Play(10.0);
  const float coasted = turntable.localEulerAngles().z;
  Play(1.0);
  EXPECT_NEAR(turntable.localEulerAngles().z, coasted, 0.01f) << "at rest again";
  // The first frame after the release gave 7.5 degrees, so an angle beyond 180 shows that the
  // turntable kept turning by itself.
  EXPECT_GT(coasted, 180.0f);
  EXPECT_EQ(Errors(), std::vector<std::string>{});
}

}  // namespace
