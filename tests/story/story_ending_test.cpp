/*
 * Follows the story from entering its end state to the reload of the tutorial. Most tests load the
 * scene, let the introduction finish and switch to the end state, then advance time in exact
 * amounts to check the car, the displays, the hands, the fade and the reset. Much of the state is
 * static and outlives a scene, so the reset has to clear it explicitly. The last test needs no
 * scene: it compares the registered process-wide values with two lists, those the reset clears and
 * those it keeps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "energy/line_controller.hpp"
#include "engine/camera.hpp"
#include "engine/process_wide.hpp"
#include "engine/renderer.hpp"
#include "interaction/button_pointer.hpp"
#include "interaction/grabbable_object_counter.hpp"
#include "interaction/rotate_self.hpp"
#include "story/story_fixture.hpp"
#include "vr/grabbable.hpp"
#include "vr/grabber.hpp"

namespace {

using energy::LineController;
using interaction::GrabbableObjectCounter;
using story::StoryController;
using testkit::StoryTest;

// Tight enough that an event one step of 0.01 seconds early or late fails.
constexpr double kEps = 1e-6;

class StoryEndingTest : public StoryTest {
 protected:
  // Loads the scene, lets the introduction end and enters end at once; returns the play time of the entry.
  double EnterEnd() {
    Load();
    NarrationDone();
    // The introduction has to be over first, so that the ending starts from a finished narration
    // and the returned time is its zero point.
    story().SwitchStates("end");
    return engine.time();
  }
};

struct EndTiming {
  int voice;
  double fadeAt;  // seconds after entering end
  double loadAt;
};

// The ending's length depends on the narrator: voice 1 fades at 16.3 seconds and loads at 18.3,
// voice 2 at 14.5 and 16.5. The gap of two seconds is the same for both.
TEST_F(StoryEndingTest, TheViewFadesAndTheTutorialLoadsLaterWithTheBoysVoice) {
  const EndTiming cases[] = {{1, 16.3, 18.3}, {2, 14.5, 16.5}};
  for (const EndTiming& c : cases) {
    SCOPED_TRACE(c.voice);
    Reset();
    // The voice is chosen after Reset and before the scene loads, so that neither the fixture's
    // reset nor the previous case decides it. The load counter is zeroed for the same reason: the
    // first case has already raised it.
    story::Tutorial::voiceIndex = c.voice;
    startSceneLoads = 0;
    const double t = EnterEnd();
    EXPECT_EQ(story::Tutorial::voiceIndex, c.voice);
    EXPECT_NEAR(Until([this] { return s.rig.fade->busy(); }), t + c.fadeAt, kEps);
    // The view is cut one second after the fade begins, not gradually: the field of view is still
    // 60 at 0.99 seconds and 0 at 1.0. The load follows a second later, which matches the wait in
    // ResetApplication.
    Seconds(0.99);
    EXPECT_EQ(s.rig.camera->fieldOfView, 60.0f);
    Seconds(0.01);
    EXPECT_EQ(s.rig.camera->fieldOfView, 0.0f);
    EXPECT_NEAR(Until([this] { return startSceneLoads > 0; }), t + c.loadAt, kEps);
  }
}

TEST_F(StoryEndingTest, TheCarFadesItsCableDrivesOffAndItsWheelsSpinUpAndDown) {
  const double t = EnterEnd();
  engine::Renderer& cable = *s.car.pluggedCable->Get<engine::MeshRenderer>();
  engine::Animator& car = *s.car.root->Get<engine::Animator>();
  EXPECT_TRUE(engine.log().Contains("ERFASSTE MATERIALIEN: 1"));
  EXPECT_EQ(car.TriggerCount("Drive"), 0);
  EXPECT_EQ(cable.sharedMaterial(0)->color().w, 1.0f);  // the first pass at t = 0 keeps the alpha
  const double drive = Until([&] { return car.TriggerCount("Drive") > 0; });
  // The tolerance is wider here because the drive starts on the first pass at or after 0.3
  // seconds, which can fall up to a step late.
  EXPECT_NEAR(drive, t + 0.3, 0.011);
  const float alpha = cable.sharedMaterial(0)->color().w;
  EXPECT_GT(alpha, 0.0f);  // no final pass: the last pass before 0.3 s left it
  EXPECT_LT(alpha, 0.01f);
  // The scene's shared material must keep its alpha, or everything else drawn with it would fade
  // along with this cable.
  EXPECT_EQ(engine.scene().FindMaterial("CarCable")->color().w, 1.0f);  // the cable's own copy faded
  for (const auto& w : s.car.wheels) {
    EXPECT_TRUE(w->active);
    EXPECT_EQ(w->rotationSpeed, 0.0f);  // the spin-up's first pass
  }
  // A quarter second in, the wheels are about half way to 150. At that rate 0.01 seconds is worth
  // 3, so a tolerance of 4 allows for one pass. At 0.55 seconds they run at full speed, and by
  // 3.05 they have stopped again with their scripts still active.
  Seconds(0.25);
  EXPECT_NEAR(s.car.wheels[0]->rotationSpeed, 75.0f, 4.0f);
  Seconds(0.3);
  for (const auto& w : s.car.wheels) EXPECT_EQ(w->rotationSpeed, 150.0f);
  Seconds(2.5);
  for (const auto& w : s.car.wheels) {
    EXPECT_EQ(w->rotationSpeed, 0.0f);
    EXPECT_TRUE(w->active);
  }
}

TEST_F(StoryEndingTest, AnEmptyCableMaterialSlotIsReportedOnceAndTheOtherSlotsFadeAndTheCarDrives) {
  Load();
  NarrationDone();
  engine::Renderer& cable = *s.car.pluggedCable->Get<engine::MeshRenderer>();
  // Slot 0 is emptied and the real material moves to slot 1, so a fade that stopped at the first
  // gap would leave it opaque. The logged count stays 1 because it covers filled slots only.
  cable.SetSharedMaterials({nullptr, engine.scene().FindMaterial("CarCable")});
  story().SwitchStates("end");
  // Half a second lies beyond the 0.3 seconds at which the car drives off, so the fade and the
  // trigger can be checked together.
  Seconds(0.5);
  EXPECT_TRUE(engine.log().Contains("ERFASSTE MATERIALIEN: 1"));
  EXPECT_LT(cable.sharedMaterial(1)->color().w, 0.01f);
  EXPECT_EQ(s.car.root->Get<engine::Animator>()->TriggerCount("Drive"), 1);
  EXPECT_EQ(Errors(), std::vector<std::string>{
                          "StoryController: loadingCable 'PluggedCable' has no material in slot 0"});
}

TEST_F(StoryEndingTest, TheCarChargeDisplaysFadeToTransparent) {
  Load();
  NarrationDone();
  // Both displays are switched on before the ending starts, since the label is looked up among
  // active children only.
  story().chargeIndexPercent->SetActive(true);
  story().chargeIndexkWh->SetActive(true);
  story().SwitchStates("end");
  Seconds(0.6);
  for (auto* panel : {story().chargeIndexPercent.Get(), story().chargeIndexkWh.Get()}) {
    const glm::vec4 c = panel->FindActiveInChildren<engine::TextLabel>()->color;
    // The alpha is compared exactly: unlike the cable's fade, which stops just above zero, this
    // one ends on 0 and leaves the white untouched.
    EXPECT_EQ(c, glm::vec4(1.0f, 1.0f, 1.0f, 0.0f));
  }
}

// No frame runs between the switch and the checks, so letting go, disabling the grabbers and
// changing the pages must all happen inside SwitchStates.
TEST_F(StoryEndingTest, EndLetsGoOfHeldObjectsDisablesBothGrabbersAndShowsTheEndPage) {
  Load();
  NarrationDone();
  auto box = scenes::BuildGrabbable(engine.scene(), {.name = "Box", .position = {0.4f, 1.0f, 0.0f}});
  Frames(1);
  player.Grab(vr::HandSide::Right, *box.grabbable);
  Frames(2);
  ASSERT_TRUE(box.grabbable->IsHeld());
  ASSERT_EQ(GrabbableObjectCounter::grabbedObjects.size(), 1u);
  story().SwitchStates("end");
  EXPECT_FALSE(box.grabbable->IsHeld());
  EXPECT_TRUE(GrabbableObjectCounter::grabbedObjects.empty());
  EXPECT_FALSE(GrabbableObjectCounter::grabbingRight);
  for (const auto& g : s.rig.grabbers) EXPECT_FALSE(g->enabled());
  EXPECT_TRUE(PageShown(story::WatchPage::End));
  EXPECT_TRUE(PageShown(story::WatchPage::Task));
  EXPECT_FALSE(PageShown(story::WatchPage::Menu));
  EXPECT_FALSE(s.day.start.button->interactable);
}

// The request comes one second in, while the narration is still running. The 25 seconds after it
// exceed the later of the two load times, 18.3, so a reset that survived the switch would show up
// as a load, and a fade as a changed field of view.
TEST_F(StoryEndingTest, ARequestDuringTheClosingNarrationStopsTheEndingAndNoResetFollows) {
  EnterEnd();
  Seconds(1.0);
  ASSERT_TRUE(story().showTextSequenceActive);
  story().SwitchStates("activateSpeicher");
  Seconds(25.0);
  EXPECT_EQ(startSceneLoads, 0);
  EXPECT_EQ(s.rig.camera->fieldOfView, 60.0f);
}

TEST_F(StoryEndingTest, TheResetClearsTheRunsValuesInPlaceAndLoadsTheTutorial) {
  Load();
  NarrationDone();
  StoryController::chargeBatteryActive = StoryController::solarPanelsConnected = true;
  StoryController::loadingInfrastructureInstalled = true;
  LineController::wechselrichterPlaced = LineController::speicherPlaced = true;
  LineController::loadingPolePlaced = LineController::loadingCablePlaced = true;
  interaction::VRButton::rightHandIsPointing = true;
  interaction::ButtonPointer::leftHandPointing = true;
  // Remembers where the static container lives. The reset has to empty it and not replace it, so
  // that a reference held elsewhere stays valid; the address is compared again at the end.
  const auto* grabbed = &GrabbableObjectCounter::grabbedObjects;
  // Empty entries are enough here, because the checks after the reset only ask whether the
  // containers are empty.
  GrabbableObjectCounter::placedObjects.emplace_back();
  energy::EnergyManagement::placedModulesTotal.emplace_back();
  LineController::activeSolarConnectionsWest.emplace_back();
  Frames(1);  // the polls fire meanwhile; the reset does not care
  story().ResetApplication();
  // The reset waits one second. Until then the flags keep their values, and afterwards the
  // clearing and the load are both done within the same 0.01 seconds.
  Seconds(0.99);
  EXPECT_TRUE(StoryController::chargeBatteryActive);
  EXPECT_EQ(startSceneLoads, 0);
  Seconds(0.01);
  EXPECT_EQ(startSceneLoads, 1);
  EXPECT_FALSE(StoryController::chargeBatteryActive);
  EXPECT_FALSE(StoryController::solarPanelsConnected);
  EXPECT_FALSE(StoryController::loadingInfrastructureInstalled);
  EXPECT_EQ(story::Tutorial::voiceIndex, 0);
  EXPECT_FALSE(interaction::HoloWatch::enableWatch);
  EXPECT_FALSE(LineController::wechselrichterPlaced || LineController::speicherPlaced ||
               LineController::loadingPolePlaced || LineController::loadingCablePlaced);
  EXPECT_TRUE(GrabbableObjectCounter::placedObjects.empty());
  EXPECT_TRUE(energy::EnergyManagement::placedModulesTotal.empty());
  EXPECT_TRUE(LineController::activeSolarConnectionsWest.empty());
  EXPECT_EQ(grabbed, &GrabbableObjectCounter::grabbedObjects);
  // The pointing flags were set to true above to show that the reset passes over them; the kept
  // list of the next test names them as well.
  EXPECT_TRUE(interaction::VRButton::rightHandIsPointing);
  EXPECT_TRUE(interaction::ButtonPointer::leftHandPointing);
}

// The registrations against the reset's table: what it writes, and what it leaves to the owners.
TEST(StoryReset, TheRunsResetClearsTheValuesThatCarryARunsProgressAndLeavesTheOthers) {
  using engine::ProcessWide;
  using engine::RunReset;
  // The comparison includes the order, so a newly registered value, or one registered elsewhere in
  // the sequence, fails the test until its list is updated. That forces a decision for each new
  // value: cleared with the run or kept.
  const std::vector<std::string> cleared = {
      "EnergyManagement.placedModulesTotal",
      "GrabbableObjectCounter.grabbedObjects",
      "GrabbableObjectCounter.placedObjects",
      "GrabbableObjectCounter.grabbingRight",
      "GrabbableObjectCounter.grabbingLeft",
      "HoloWatch.enableWatch",
      "LineController.activeSolarConnectionsNorth",
      "LineController.activeSolarConnectionsEast",
      "LineController.activeSolarConnectionsWest",
      "LineController.activeSolarConnectionsSouth",
      "LineController.loadingPolePlaced",
      "LineController.speicherPlaced",
      "LineController.wechselrichterPlaced",
      "LineController.loadingCablePlaced",
      "StoryFlags.chargeBatteryActive",
      "StoryFlags.solarPanelsConnected",
      "StoryFlags.loadingInfrastructureInstalled",
      "Tutorial.voiceIndex",
  };
  const std::vector<std::string> kept = {
      "ButtonPointer.rightHandPointing", "ButtonPointer.leftHandPointing", "Culture.decimalSeparator",
      "EnergyManagement.earlyMorning",   "EnergyManagement.morning",       "EnergyManagement.midday",
      "EnergyManagement.afternoon",      "EnergyManagement.night",         "LineController.isAnyActive",
      "RopeRoot.RigidBodyContainer",     "VRButton.rightHandIsPointing",   "VRButton.leftHandIsPointing",
      "WatchPointer.rightHandPointing",
  };
  EXPECT_EQ(ProcessWide::Names(RunReset::Clears), cleared);
  EXPECT_EQ(ProcessWide::Names(RunReset::Keeps), kept);
}

}  // namespace
