#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "energy/energy_management.hpp"
#include "interaction/component_spawner.hpp"
#include "interaction/component_spawner_limited.hpp"
#include "scenes/scene_fixture.hpp"
#include "story/story_controller.hpp"
#include "vr/grabbable.hpp"

namespace {

using story::StoryController;

// Scene 1 played through the player driver only, from its load through every state to the ending and the
// reset that loads the tutorial again.
class StoryRun : public scenes_test::SceneTest {
 protected:
  static constexpr glm::vec3 kRightRest{0.4f, 1.0f, -0.2f};
  static constexpr glm::vec3 kWristInView{-0.1f, 1.4f, 0.4f};

  engine::Scene& scene() { return engine.scene(); }
  StoryController& story() { return *scene().Find("Story")->Get<StoryController>(); }
  bool Shown(const std::string& path) { return scene().FindPath(path)->activeInHierarchy(); }
  std::string Page(int i) { return "Avatar/LeftHand/Watch/WatchCanvas/Pages/Page " + std::to_string(i); }
  engine::UIButton& UI(const std::string& path) { return *scene().FindPath(path)->Get<engine::UIButton>(); }

  // Plays until `done` holds; fails after `limit` seconds.
  void PlayUntil(const std::function<bool()>& done, double limit, const char* what) {
    const double end = engine.time() + limit;
    while (!done()) {
      ASSERT_LT(engine.time(), end) << what;
      engine.Step(kFrame);
    }
  }
  void WaitNarration(const char* what) {
    PlayUntil([this] { return !story().showTextSequenceActive; }, 120.0, what);
  }
  // The watch stays open from the start: pressing its pages' buttons does not touch its own button.
  void PressUI(const std::string& path) {
    ASSERT_TRUE(Shown(path)) << path;
    player.PressUI(vr::HandSide::Right, UI(path));
    Play(0.1);
    player.SetHandPosition(vr::HandSide::Right, kRightRest);
    Play(0.1);
  }
  void Press(const char* buttonName) {
    player.Touch(vr::HandSide::Right, *scene().Find(buttonName));
    Play(0.1);
    player.SetHandPosition(vr::HandSide::Right, kRightRest);
    Play(0.4);  // the button's rest
  }
  void OpenWatch() {
    player.SetHandPosition(vr::HandSide::Left, kWristInView);
    Play(0.1);
    player.Touch(vr::HandSide::Right, *scene().FindPath("Avatar/LeftHand/Watch/WatchButton"));
    Play(0.1);
    player.SetHandPosition(vr::HandSide::Right, kRightRest);
    Play(0.4);
  }
  // The right hand takes the copy waiting on a spawner and lets go of it at an anchor.
  void Place(vr::Grabbable* copy, const std::string& anchor) {
    ASSERT_NE(copy, nullptr) << anchor;
    player.Grab(vr::HandSide::Right, *copy);
    Play(0.1);
    player.SetHandPosition(vr::HandSide::Right, scene().FindPath(anchor)->position());
    Play(0.1);
    player.LetGo(vr::HandSide::Right);
    Play(0.1);
    player.SetHandPosition(vr::HandSide::Right, kRightRest);
    Play(0.1);
  }
  interaction::ComponentSpawnerLimited& Spawner(const char* component) {
    return *scene()
                .FindPath(std::string("Workbench/Spawner ") + component)
                ->Get<interaction::ComponentSpawnerLimited>();
  }
  void PlacePanels(const std::vector<std::string>& anchors) {
    for (const std::string& a : anchors) {
      auto& solar = Spawner("SolarPanel");
      PlayUntil([&] { return solar.waitingCopy() != nullptr && solar.waitingCopy()->grabbable; }, 5.0,
                "a grabbable panel waits");
      Place(solar.waitingCopy(), "House/Roof/Anchor " + a);
    }
  }
  void NewDay() {
    Press("StopButton");
    Press("StartButton");
  }
};

TEST_F(StoryRun, ThePlayerGoesFromTheIntroductionThroughEveryTaskToTheEndAndTheTutorial) {
  engine.LoadSceneNow(1);
  auto* energy = scene().Find("House")->Get<energy::EnergyManagement>();
  PlayUntil([this] { return Shown("Story/Figures/AvatarM"); }, 1.0, "the boy narrates");
  WaitNarration("introduction");
  OpenWatch();
  ASSERT_TRUE(scene().FindPath(Page(1))->activeSelf());
  ASSERT_TRUE(Shown("Avatar/LeftHand/Watch/WatchCanvas"));
  ASSERT_TRUE(Shown(Page(1)));
  EXPECT_EQ(story().objectiveText->text,
            "Klicke auf den Grünen Pfeil, \num die Geräte erscheinen zu lassen.");

  // The panels, and the first day.
  PressUI(Page(1) + "/Arrow");
  WaitNarration("placeSolar1");
  PlacePanels({"SolarSouth 0", "SolarSouth 1", "SolarSouth 2", "SolarEast 0", "SolarWest 0"});
  EXPECT_EQ(energy->placedModules, 5.0f);
  WaitNarration("activateDaytimeCycleOption");
  ASSERT_TRUE(Shown("Clock"));
  Press("StartButton");
  WaitNarration("calculation1_1");
  ASSERT_TRUE(Shown(Page(2)));
  PressUI(Page(2) + "/B");
  EXPECT_EQ(story().objectiveText->text, StoryController::AnswerText(2));
  PressUI(Page(8) + "/Arrow");
  WaitNarration("activateWechselrichter");

  // The inverter, tested by the rest of the first day.
  auto* inverter = scene().FindPath("Workbench/Spawner Wechselrichter")->Get<interaction::ComponentSpawner>();
  Place(inverter->waitingCopy(), "House/Utility/Anchor Wechselrichter 0");
  Play(0.1);
  EXPECT_TRUE(StoryController::solarPanelsConnected);
  PlayUntil([this] { return story().testedWithWechselrichter; }, 300.0, "the day ends with the inverter");
  WaitNarration("testedWithWechselrichter");
  ASSERT_TRUE(Shown("Workbench/Spawner Speicher"));

  // The battery store, the second question, four more panels and a day that fills the battery.
  Place(Spawner("Speicher").waitingCopy(), "House/Utility/Anchor Speicher 0");
  WaitNarration("calculation2_1");
  EXPECT_TRUE(StoryController::chargeBatteryActive);
  ASSERT_TRUE(Shown(Page(3)));
  PressUI(Page(3) + "/C");
  PressUI(Page(9) + "/Arrow");
  WaitNarration("testWithSpeicher");
  EXPECT_EQ(Spawner("SolarPanel").maxObjects, 9);
  PlacePanels({"SolarEast 1", "SolarEast 2", "SolarWest 1", "SolarWest 2"});
  NewDay();
  PlayUntil([this] { return story().speicherObjectiveReached; }, 300.0, "the battery fills");
  WaitNarration("activateWallbox1");

  // The charging station and its cable, the third question, the last panels and a day that charges the car.
  Place(Spawner("Ladestation").waitingCopy(), "House/Utility/Anchor Ladestation 0");
  Play(0.5);
  ASSERT_TRUE(Shown("Workbench/Spawner LoadingCable"));
  Place(Spawner("LoadingCable").waitingCopy(), "Car/Anchor LoadingCable 0");
  WaitNarration("calculation3_1");
  ASSERT_TRUE(Shown(Page(4)));
  PressUI(Page(4) + "/C");
  PressUI(Page(10) + "/Arrow");
  WaitNarration("testWithWallbox");
  EXPECT_TRUE(StoryController::loadingInfrastructureInstalled);
  PlacePanels({"SolarNorth 0", "SolarNorth 1", "SolarNorth 2"});
  NewDay();
  PlayUntil([this] { return story().wallboxObjectiveReached; }, 300.0, "the car charges");

  // The ending: the car drives off, the view goes black and the run starts again in the tutorial.
  EXPECT_EQ(story().objectiveText->text, " --- Simulation abgeschlossen --- ");
  EXPECT_TRUE(Shown(Page(6)));
  EXPECT_GE(energy->chargeCar, 10.0f);
  PlayUntil([this] { return scene().Find("Story") == nullptr; }, 20.0, "the reset loads the tutorial");
  EXPECT_NE(scene().Find("Tutorial"), nullptr);
  EXPECT_EQ(story::Tutorial::voiceIndex, 0);
  EXPECT_FALSE(interaction::HoloWatch::enableWatch);
  EXPECT_FALSE(StoryController::chargeBatteryActive);
  EXPECT_TRUE(energy::EnergyManagement::placedModulesTotal.empty());
  EXPECT_EQ(Errors(), std::vector<std::string>{});
}

}  // namespace
