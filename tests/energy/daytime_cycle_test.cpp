/*
 * Drives the simulated day of the story scene with button presses at chosen play times and checks
 * the clock, timeline, animators, icons, materials, energy balance and panel locks. SetUp builds
 * house and day with the scene's own builders and keeps pointers into them; PressAt, Place and
 * CanTake move the hands and step frames, and the tests read the state left behind. Some tests
 * call the cycle directly, and the clock's rounding is tested on a bare engine with frames of odd
 * lengths. Press times are absolute play times and have to rise, since the engine only steps
 * forward.
 */
#include "energy/daytime_cycle.hpp"

#include <gtest/gtest.h>

#include "energy/energy_management.hpp"
#include "energy/story_flags.hpp"
#include "engine/animator.hpp"
#include "engine/presentation.hpp"
#include "engine/timeline.hpp"
#include "interaction/interaction_fixture.hpp"
#include "interaction/rotate_self.hpp"
#include "scenes/builders.hpp"
#include "scenes/story/day.hpp"
#include "scenes/story/house.hpp"
#include "vr/grabbable.hpp"
#include "vr/placement_anchor.hpp"

namespace {

using vr::HandSide;
using State = engine::TimelinePlayer::State;

// Frames of 1/16 s: every play time is exact in single precision, so the clock reads exact minutes.
constexpr std::int64_t kFrame = 62500;
// The length of kFrame in seconds; the two have to change together, or PressAt misses its time.
constexpr double kFrameSeconds = 0.0625;

// The day of the story scene: the cycle on the object with the day timeline (240 s, 10 s per simulated
// hour) and the sun-path animator, the sun, a clock with two hands (one made inactive here), the digital
// clock, the start and stop buttons bound as the scene binds them, the house's energy balance on the same
// timeline, and a panel within reach beside two of the roof anchors.
class DayCycle : public testkit::InteractionTest {
 protected:
  void SetUp() override {
    InteractionTest::SetUp();
    engine.RegisterScene(1, [this](engine::Scene& s) {
      rig = testkit::BuildAvatar(s);
      Build(s);
    });
    // One frame passes before a test acts, so the first press time must lie after it; the tests
    // start at 1.0 s.
    engine.LoadSceneNow(1);
    Step();
  }

  // The fixture keeps plain pointers, which is enough while the scene lives. A test that destroys
  // one of these objects must hold a Handle to it instead, as ExpectTheGoneOneSkipped does.
  void Build(engine::Scene& s) {
    const scenes::story::House house = scenes::story::BuildHouse(s);
    const scenes::story::Day day = scenes::story::BuildDay(s, house);
    timeline = day.timeline.Get();
    sunPath = day.sunPath.Get();
    luminosity = day.luminosity.Get();
    for (const auto& hand : day.hands) hands.push_back(hand.Get());
    day.clock->child(1)->SetActive(false);  // inactive hands are clock hands too
    clock = day.time.Get();
    playIcon = day.playIcon.Get();
    pauseIcon = day.pauseIcon.Get();
    start = day.start.button.Get();
    stop = day.stop.button.Get();
    energy = house.energy.Get();
    returnedPower = energy->returnedPower.Get();
    cycle = day.cycle.Get();
    // Taken from the cycle itself, so the material checks compare with the very objects it
    // assigns.
    idle = cycle->idleMaterial;
    startIdle = cycle->startCycleIdleMaterial;
    startActive = cycle->startCycleActiveMaterial;
    stopActive = cycle->stopCycleActiveMaterial;

    // A panel within reach beside each of two roof anchors.
    for (const auto& [anchorName, x] :
         {std::pair{"Anchor SolarSouth 0", -1.0f}, std::pair{"Anchor SolarEast 0", 1.0f}}) {
      // Anchor and panel are pushed in the same pass, so equal indexes belong together: index 0 is
      // SolarSouth with PanelBeside1 at x = -0.5, index 1 is SolarEast with PanelBeside2 at x =
      // 0.5. The name uses the size after the push and therefore starts at 1.
      anchors.push_back(s.Find(anchorName)->Get<vr::PlacementAnchor>());
      panels.push_back(scenes::BuildGrabbable(s, {.name = "PanelBeside" + std::to_string(anchors.size()),
                                                  .position = {x * 0.5f, 1.0f, 1.5f},
                                                  .placementTag = scenes::story::kSolarPanelTag,
                                                  .particles = true})
                           .grabbable.Get());
    }
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Step(kFrame);
  }
  // Stops at the first frame at or after `time` and does nothing if that has passed. The small
  // tolerance keeps a rounding error in the sum from adding a frame.
  void RunUntil(double time) {
    while (engine.time() < time - 1e-9) Step();
  }
  // A finger-tip press of `button` whose contact comes in the frame at play time `at`; the hand then goes
  // back to rest.
  void PressAt(interaction::VRButton& button, double at) {
    // For a press at 1.0 s this runs to 0.875 s, touches the button and steps twice, so play time
    // is 1.0 s on return. Called less than two frames ahead, the contact comes later than `at`.
    // The hand's way back to rest is only seen in the next frame, which the caller steps.
    RunUntil(at - 2 * kFrameSeconds);
    player.Touch(HandSide::Right, button.object());
    Step(2);
    player.SetHandPosition(HandSide::Right, testkit::RestPosition(HandSide::Right));
  }
  // Carried by the left hand and let go over the anchor.
  void Place(vr::Grabbable& panel, vr::PlacementAnchor& anchor) {
    // Grab, carry and release get a frame each, so the panel is held before the hand moves and is
    // over the anchor before it is let go.
    player.Grab(HandSide::Left, panel);
    Step();
    player.SetHandPosition(HandSide::Left, anchor.object().position());
    Step();
    player.LetGo(HandSide::Left);
    Step();
  }
  bool CanTake(vr::Grabbable& panel) {
    player.Grab(HandSide::Left, panel);
    Step();
    // Has to be read before the release, after which the panel is no longer held either way.
    const bool taken = panel.IsHeld();
    player.LetGo(HandSide::Left);  // over its anchor again, if it was taken
    Step();
    return taken;
  }
  // Two panels placed, then the first panel or its anchor destroyed: starting a day locks the second only.
  void ExpectTheGoneOneSkipped(bool destroyPanel) {
    Place(*panels[0], *anchors[0]);
    Place(*panels[1], *anchors[1]);
    // A handle, because the panel itself may be the object destroyed below; it is read only when
    // the anchor was destroyed instead.
    const engine::Handle<vr::Grabbable> first(panels[0]);
    engine.scene().Destroy(destroyPanel ? panels[0]->object() : anchors[0]->object());
    Step();
    PressAt(*start, engine.time() + 1.0);
    EXPECT_FALSE(anchors[1]->enabled());
    EXPECT_FALSE(panels[1]->grabbable);
    if (!destroyPanel) {
      EXPECT_TRUE(first->grabbable) << "a panel off its anchor is not locked";
    }
    EXPECT_TRUE(engine.log().Contains("Animation Played"));
  }
  std::vector<std::string> CycleLog() const {
    std::vector<std::string> out;
    for (const auto& text : engine.log().Texts()) {
      // Other scripts write to the same log, so only the cycle's three messages and the lines
      // starting with "Soviel", the charge left over, are kept. Their order shows whether the
      // balance was stopped before the day began.
      if (text == "Animation Played" || text == "Pause" || text == "Resume" || text.rfind("Soviel", 0) == 0) {
        out.push_back(text);
      }
    }
    return out;
  }
  engine::Material* StartMaterial() const {
    return start->object().Get<engine::Renderer>()->sharedMaterial();
  }
  engine::Material* StopMaterial() const { return stop->object().Get<engine::Renderer>()->sharedMaterial(); }

  engine::Material* idle = nullptr;
  engine::Material* startIdle = nullptr;
  engine::Material* startActive = nullptr;
  engine::Material* stopActive = nullptr;
  engine::TimelinePlayer* timeline = nullptr;
  engine::Animator* sunPath = nullptr;
  engine::Animator* luminosity = nullptr;
  std::vector<interaction::RotateSelf*> hands;
  engine::TextLabel* clock = nullptr;
  engine::SceneObject* playIcon = nullptr;
  engine::SceneObject* pauseIcon = nullptr;
  engine::SceneObject* returnedPower = nullptr;
  interaction::VRButton* start = nullptr;
  interaction::VRButton* stop = nullptr;
  energy::EnergyManagement* energy = nullptr;
  energy::DaytimeCycle* cycle = nullptr;
  std::vector<vr::PlacementAnchor*> anchors;
  std::vector<vr::Grabbable*> panels;
};

TEST_F(DayCycle, TheClockReadsSimulatedHoursAndMinutesFromPlayTime) {
  PressAt(*start, 1.0);
  EXPECT_EQ(clock->text, "00:00");
  struct Case {
    double elapsed;
    const char* text;
  };
  // With 10 s to the hour, 12.5 s are 1.25 hours, 01:15, and 37.5 s are 3.75 hours, 03:45. One
  // frame before the end, 239.9375 s are 1439.6 minutes, cut down to 23:59. At 300 s the clock
  // must still show 24:00.
  for (const Case c : {Case{12.5, "01:15"}, Case{37.5, "03:45"}, Case{239.9375, "23:59"},
                       Case{240.0, "24:00"}, Case{300.0, "24:00"}}) {
    RunUntil(1.0 + c.elapsed);
    EXPECT_EQ(clock->text, c.text) << "after " << c.elapsed << " s";
  }
  EXPECT_FALSE(cycle->isRunning) << "the clock froze at the end of the day";
  // The end of the day stops the clock but does not count as a stop: `playing` stays true, and so
  // the next press of start pauses instead of beginning a new day.
  EXPECT_TRUE(cycle->playing);
}

// Hours and minutes come from one count of whole minutes, on the integer clock: a float play time or a
// float minute within the hour shows another minute (10:59 read as "11:59"; the minute after a boundary,
// late in a session, read as the one before).
TEST(DayClock, ReadsTheMinuteThatHasBegunAtAnyPlayTime) {
  struct Case {
    std::int64_t startMicros, elapsedMicros;
    const char* text;
  };
  // A simulated minute lasts 166666.67 microseconds, so the cases lie just beside a boundary:
  // 109999990 is 659.99994 minutes, 10:59, and 110000000 is exactly 660, 11:00. The larger start
  // is about three hours into a session: 333334 later is 2.000004 minutes, 00:02, and 84833334
  // later is 509.000004, 08:29.
  const Case cases[] = {
      {1000000, 109999990, "10:59"},    {1000000, 110000000, "11:00"},     {11000069445, 333334, "00:02"},
      {11000069445, 84833334, "08:29"}, {11000069445, 239999999, "23:59"}, {11000069445, 240000000, "24:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    engine::Engine engine;
    // The physics step is made longer than any time stepped here, so a single frame of some 11,000
    // s does not have to catch up on physics.
    engine.SetPhysicsStepMicros(std::int64_t{1} << 50);  // no physics: the clock alone
    energy::DaytimeCycle* cycle = nullptr;
    engine::TextLabel* clock = nullptr;
    engine.RegisterScene(0, [&](engine::Scene& scene) {
      engine::SceneObject& day = scene.CreateObject("Day");
      day.Add<engine::TimelinePlayer>().duration = 240.0;
      cycle = &day.Add<energy::DaytimeCycle>();
      clock = &scene.CreateObject("Clock").Add<engine::TextLabel>(engine::TextLabel::Kind::Rich);
      cycle->time = clock;
    });
    engine.LoadSceneNow(0);
    // One frame up to the start and one for the time elapsed put the clock on the exact
    // microsecond of the case, which frames of fixed length would not reach.
    engine.Step(c.startMicros);
    cycle->StartSimulation();
    engine.Step(c.elapsedMicros);
    EXPECT_EQ(clock->text, c.text);
  }
}

TEST_F(DayCycle, APauseBanksTheTimeRunAndDoesNotAdvanceTheClock) {
  PressAt(*start, 1.0);
  PressAt(*start, 26.0);  // 25 s running
  const std::string atPause = clock->text;
  RunUntil(125.0);
  EXPECT_EQ(clock->text, atPause);
  // Resumed 100 s after the pause. The 25 s banked and the 5 s that follow make 30 s, three hours,
  // so 03:00; with the pause counted it would be 13:00.
  PressAt(*start, 126.0);
  RunUntil(131.0);  // 5 s more
  EXPECT_EQ(clock->text, "03:00");
  EXPECT_EQ(CycleLog(),
            (std::vector<std::string>{"Soviel ist uebrig: 0", "Animation Played", "Pause", "Resume"}));
}

TEST_F(DayCycle, StartPauseResumeAndStopDriveTheTimelineAnimatorsHandsAndIcons) {
  struct Expect {
    const char* press;
    State timeline;
    bool handsTurn;
    bool pauseIconShown;
    bool stopPressable;
    float speed;
  };
  // The rows build on each other: the same start button begins, pauses and resumes the day,
  // depending on the state the row before left.
  const std::vector<Expect> steps = {
      {"start", State::Playing, true, true, true, 1.0f},
      {"start", State::Paused, false, false, true, 0.0f},
      {"start", State::Playing, true, true, true, 1.0f},
      {"stop", State::Paused, false, false, false, 0.0f},
  };
  double at = 1.0;
  for (const Expect& e : steps) {
    PressAt(std::string(e.press) == "start" ? *start : *stop, at);
    at += 5.0;
    Step();
    EXPECT_EQ(timeline->state(), e.timeline) << e.press << " at " << at;
    for (interaction::RotateSelf* hand : hands) EXPECT_EQ(hand->active, e.handsTurn) << e.press;
    EXPECT_EQ(pauseIcon->activeSelf(), e.pauseIconShown) << e.press;
    EXPECT_EQ(playIcon->activeSelf(), !e.pauseIconShown) << e.press;
    EXPECT_EQ(stop->interactable, e.stopPressable) << e.press;
    EXPECT_EQ(sunPath->GetFloat("SpeedMultiplier"), e.speed) << e.press;
    EXPECT_EQ(luminosity->GetFloat("SpeedMultiplier"), e.speed) << e.press;
  }
  // A pause and a stop both leave the timeline Paused; only the time back at 0 and the clock at
  // 00:00 tell the stop apart.
  EXPECT_EQ(timeline->time(), 0.0);
  EXPECT_EQ(clock->text, "00:00");
  EXPECT_EQ(sunPath->currentState(), "DaytimeCycle");
  EXPECT_EQ(luminosity->currentState(), "MoveSun");
  // One trigger for three presses of start: pausing and resuming change the animators' speed and
  // do not set off the state again.
  EXPECT_EQ(sunPath->TriggerCount("StartCycle"), 1);
  EXPECT_EQ(luminosity->TriggerCount("MoveSun"), 1);
  EXPECT_EQ(start->object().Get<engine::Animator>()->TriggerCount("Press"), 3);
  EXPECT_EQ(stop->object().Get<engine::Animator>()->TriggerCount("Press"), 1);
}

TEST_F(DayCycle, ANewDayStopsAndResetsTheBalanceBeforeItStarts) {
  energy->charge = 2.5f;
  PressAt(*start, 1.0);
  // The line shows the 2.5 left from before, with a decimal comma, although the charge is 0
  // afterwards: it is written before the reset.
  EXPECT_EQ(CycleLog(), (std::vector<std::string>{"Soviel ist uebrig: 2,5", "Animation Played"}));
  EXPECT_EQ(energy->charge, 0.0f);
  EXPECT_FALSE(returnedPower->activeSelf())
      << "shown by the energy stop, hidden by its reset in the same call";
  EXPECT_TRUE(energy::EnergyManagement::earlyMorning);
}

TEST_F(DayCycle, AfterTheDayIsOverAPressTogglesPauseInsteadOfStartingAgain) {
  PressAt(*start, 1.0);
  RunUntil(250.0);
  EXPECT_EQ(clock->text, "24:00");
  PressAt(*start, 251.0);
  EXPECT_EQ(CycleLog(), (std::vector<std::string>{"Soviel ist uebrig: 0", "Animation Played", "Pause"}));
  EXPECT_EQ(clock->text, "24:00");
}

TEST_F(DayCycle, TheFirstPressOfADayAfterADayStoppedWhilePausedPauses) {
  PressAt(*start, 1.0);
  PressAt(*start, 5.0);  // pause
  PressAt(*stop, 10.0);
  PressAt(*start, 15.0);  // a new day
  // A paused state carried over from the first day would make this press log "Resume" instead of
  // the last "Pause".
  PressAt(*start, 20.0);  // its first press pauses it
  Step();
  EXPECT_EQ(timeline->state(), State::Paused);
  EXPECT_EQ(CycleLog(), (std::vector<std::string>{"Soviel ist uebrig: 0", "Animation Played", "Pause",
                                                  "Soviel ist uebrig: 0", "Animation Played", "Pause"}));
}

TEST_F(DayCycle, ButtonMaterialsFollowPressabilityAndTheTimeline) {
  struct Case {
    const char* when;
    engine::Material* startMaterial;
    engine::Material* stopMaterial;
  };
  auto expect = [&](const Case& c) {
    // The materials are checked a frame after the change, so the cycle has had the chance to react
    // to a flag the test set directly.
    Step();
    EXPECT_EQ(StartMaterial(), c.startMaterial) << c.when;
    EXPECT_EQ(StopMaterial(), c.stopMaterial) << c.when;
  };
  expect({"before the first day", startIdle, idle});
  start->interactable = false;
  expect({"start not pressable", idle, idle});
  start->interactable = true;
  PressAt(*start, 1.0);
  expect({"playing", startActive, stopActive});
  RunUntil(260.0);
  // The day ended at 241 s, yet both buttons keep their active look: it follows the timeline, not
  // the clock.
  expect({"day over, timeline still playing", startActive, stopActive});
  PressAt(*start, 261.0);
  expect({"paused", startIdle, stopActive});
  start->interactable = false;
  expect({"paused, start not pressable", idle, stopActive});
  PressAt(*stop, 265.0);
  // The start button is still not pressable from the step before, hence the plain idle material
  // rather than the one it had before the first day.
  expect({"stopped", idle, idle});
}

TEST_F(DayCycle, PanelsPlacedBeforeADayAreLockedWhileItRunsAndThoseOfTheDayAreNot) {
  Place(*panels[0], *anchors[0]);
  ASSERT_EQ(panels[0]->currentAnchor(), anchors[0]);
  ASSERT_EQ(energy::EnergyManagement::placedModulesTotal.size(), 1u);

  // The lock is applied once, at the start of the day, to the panels on their anchors by then.
  // Panel 0 is caught by it, panel 1 comes later and stays free, and the stop releases what was
  // locked.
  PressAt(*start, 2.0);
  EXPECT_FALSE(CanTake(*panels[0]));
  EXPECT_FALSE(anchors[0]->enabled());
  Place(*panels[1], *anchors[1]);
  EXPECT_EQ(panels[1]->currentAnchor(), anchors[1]);
  EXPECT_TRUE(CanTake(*panels[1])) << "placed during the day: not locked";
  EXPECT_EQ(panels[1]->currentAnchor(), anchors[1]);

  PressAt(*stop, 10.0);
  EXPECT_TRUE(anchors[0]->enabled());
  EXPECT_TRUE(CanTake(*panels[0]));
}

TEST_F(DayCycle, AListedPanelThatIsGoneIsSkipped) { ExpectTheGoneOneSkipped(true); }

TEST_F(DayCycle, AListedPanelWhoseAnchorIsGoneIsSkipped) { ExpectTheGoneOneSkipped(false); }

TEST_F(DayCycle, PausingWhileTheClockIsStillBanksNothingAndResumingTakesNoNewStart) {
  cycle->PauseSimulation();  // before any day
  EXPECT_FALSE(cycle->isPaused);
  EXPECT_EQ(cycle->pausedElapsedTime, 0);
  PressAt(*start, 1.0);
  RunUntil(250.0);  // the day is over
  // With the day over, this press and the one at 256 s still pause and resume the timeline, but
  // the clock has nothing to bank and keeps the start time of the first press, 1 s or 1000000
  // microseconds.
  PressAt(*start, 251.0);
  EXPECT_FALSE(cycle->isPaused);
  EXPECT_EQ(cycle->pausedElapsedTime, 0);
  PressAt(*start, 256.0);
  EXPECT_EQ(cycle->startTime, 1000000) << "no resume start time while not paused";
  EXPECT_EQ(clock->text, "24:00");
}

TEST_F(DayCycle, ASecondPauseWhileAlreadyPausedBanksNoMoreTime) {
  PressAt(*start, 1.0);
  RunUntil(11.0);  // 10 s of the day: 01:00
  cycle->PauseSimulation();
  RunUntil(61.0);
  cycle->PauseSimulation();
  // Only the 10 s before the first pause are banked, in microseconds; the 50 s up to the second
  // call add nothing. The frame after resuming is 0.375 simulated minutes, so the clock still
  // reads 01:00.
  EXPECT_EQ(cycle->pausedElapsedTime, 10000000);
  cycle->ResumeSimulation();
  Step();
  EXPECT_EQ(clock->text, "01:00");
}

TEST_F(DayCycle, AResumeBeforeAnyDayLeavesTheDayTimelineStopped) {
  cycle->ResumeSimulation();
  // Four frames, a quarter of a second, give a timeline started by mistake time to move away from
  // 0.
  Step(4);
  EXPECT_EQ(timeline->state(), State::Paused);
  EXPECT_EQ(timeline->time(), 0.0);
  EXPECT_FALSE(cycle->playing);
  EXPECT_EQ(StartMaterial(), startIdle) << "the start button does not show a playing day";
}

}  // namespace
