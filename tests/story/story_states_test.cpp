/*
 * Pins the table of entry actions and the parsing of state names, then runs the story scene to
 * check how states are reached: by the start sequence, by requests and by per-frame polls. A
 * request goes through SwitchStates, which enters the state within the call when no narration
 * runs, and otherwise clears the queue and enters it 0.35 s later. EnterState skips that and runs
 * a state's actions directly. Polls see a changed static or energy field in the next frame, so
 * those tests set a value and step one frame. Later tests cover the solar quotas, the inverter's
 * first copy and the avatar shift by the left stick.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "energy/daytime_cycle.hpp"
#include "interaction/component_spawner.hpp"
#include "interaction/component_spawner_limited.hpp"
#include "story/game_states.hpp"
#include "story/story_fixture.hpp"
#include "vr/grabbable.hpp"

namespace {

using story::GameStates;
using story::StoryController;
using testkit::StoryTest;

// Words a question the way Describe words a task step. The text comes from kQuestions itself, so
// the table test proves which question a state shows, not how it reads.
std::string Q(int i) { return std::string("task \"") + StoryController::kQuestions[i] + "\""; }

// Every state's entry actions, in order, as the story's state table must list them.
struct Row {
  GameStates state;
  // Compared with the output of Describe, step by step and in this order.
  std::vector<std::string> steps;
};
// Rows stand in the order of the enum values, as the test compares by index. The order of steps
// matters as well: introduction starts its narration before SetTimeBeforeLines, so its own run
// keeps the scene's wait and later runs get the new one. A quota with "restart at 5" puts out a
// new copy just when 5 were taken before the raise. An empty list stands for a state whose entry
// does nothing.
const std::vector<Row> kExpectedRows = {
    {GameStates::introduction,
     {"queue 0", "queue 1", "narrate", "call SetTimeBeforeLines", "font 38",
      "task \"--- Herzlich Willkommen :) ---\""}},
    {GameStates::getComponents,
     {"page 0 off", "page 7 on", "label", "page 5 off", "page 11 off", "page 4 off", "page 1 on",
      "task \"Klicke auf den Grünen Pfeil, \num die Geräte erscheinen zu lassen.\"", "notify"}},
    {GameStates::placeSolar1,
     {"queue 2", "queue 3", "queue 4", "narrate", "page 0 on", "label", "page 1 off", "page 5 off",
      "task \"Platziere alle Solarplatten auf dem Hausdach.\"", "solar quota 5", "spawner 1 on",
      "page 0 child 2 button on", "page 5 child 3 button on"}},
    {GameStates::placeSolar2, {"call MakeFirstSolarGrabbable"}},
    {GameStates::activateDaytimeCycleOption,
     {"queue 5", "narrate",
      "task \"Aktiviere den Tagesdurchlauf \nüber den gelben Knopf auf dem Holo-Tisch.\"", "day button on",
      "call ShowEnergyDisplays", "call ShowClock"}},
    {GameStates::calculation1_1, {"queue 6", "queue 7", "narrate", "day button off", "task \" ----- \""}},
    {GameStates::calculation1_2,
     {"notify", "font 28", Q(0), "page 0 off", "page 7 on", "label", "page 4 off", "page 5 off",
      "page 11 off", "page 2 on"}},
    {GameStates::activateWechselrichter,
     {"queue 8", "queue 9", "narrate", "font 38",
      "task \"Platziere den Wechselrichter im Hauswirtschaftsraum und aktiviere die "
      "Tagesdurchlauf-Simulation.\"",
      "page 0 on", "label", "page 7 on", "page 8 off", "page 5 off", "page 11 off", "spawner 0 on"}},
    {GameStates::placeWechselrichter, {"call StartPulsating", "call MakeFirstInverterGrabbable"}},
    {GameStates::wechselrichterPlaced, {"day button on"}},
    {GameStates::testedWithWechselrichter,
     {"queue 10", "queue 11", "queue 12", "narrate", "task \" ----- \"", "day button off"}},
    {GameStates::activateSpeicher, {"task \"Schließe den Speicher neben dem \n Wechselrichter an.\""}},
    {GameStates::activateSpeicher2, {"spawner 2 on"}},
    {GameStates::calculation2_1,
     {"queue 13", "queue 14", "narrate", "day button off", "call StartBatteryOpening", "task \" ----- \""}},
    {GameStates::calculation2_2,
     {"notify", "font 28", Q(1), "page 0 off", "page 7 on", "label", "page 5 off", "page 11 off",
      "page 3 on"}},
    {GameStates::testWithSpeicher,
     {"queue 15", "narrate", "day button on", "call MarkSecondCalculationCompleted", "page 0 on", "label",
      "page 7 on", "page 5 off", "page 11 off", "page 9 off", "solar quota 9 (restart at 5)", "font 38",
      "task \"Sorge dafür, dass die Batterie \nam Ende des Tages voll ist und wir \nden überschüssigen Strom "
      "wieder \nins Stromnetz geben können.\""}},
    {GameStates::testWithSpeicherSuccess, {}},
    {GameStates::activateWallbox1,
     {"queue 16", "queue 17", "queue 18", "narrate",
      "task \"Platziere die Ladesäule und das \nLadekabel am Parkplatz.\"", "day button off"}},
    {GameStates::activateWallbox2, {"spawner 3 on", "call ResetEnergySimulation"}},
    {GameStates::calculation3_1, {"queue 19", "queue 20", "narrate", "task \" ----- \""}},
    {GameStates::calculation3_2,
     {"notify", "font 27", Q(2), "page 0 off", "page 7 on", "label", "page 5 off", "page 11 off",
      "page 4 on"}},
    {GameStates::testWithWallbox,
     {"queue 21", "narrate", "day button on", "font 38",
      "task \"Sorge dafür, dass das E-Auto mit der \nbenötigten Energiemenge von 10 kWh geladen wird!\"",
      "call MarkThirdCalculationCompleted", "call MarkLoadingInfrastructureInstalled", "page 0 on", "label",
      "page 7 on", "page 5 off", "page 11 off", "page 10 off", "solar quota 13 (restart at 9)"}},
    {GameStates::end,
     {"queue 22", "narrate", "task \" --- Simulation abgeschlossen --- \"", "day button off",
      "call StartEnding", "call ReleaseHeldObjects", "page 0 off", "page 7 on", "page 5 off", "page 11 off",
      "page 6 on"}},
};

TEST(StoryStateTable, ListsEveryStateInValueOrderWithItsEntryActions) {
  const auto& table = StoryController::StateTable();
  // Stops the test on a different size, because the loop below indexes both lists with the same i.
  ASSERT_EQ(table.size(), kExpectedRows.size());
  for (size_t i = 0; i < table.size(); ++i) {
    SCOPED_TRACE(std::string(story::GameStateName(kExpectedRows[i].state)));
    // A row out of place fails here, under the name of the expected state.
    EXPECT_EQ(table[i].state, kExpectedRows[i].state);
    std::vector<std::string> described;
    for (const auto& step : table[i].steps) described.push_back(StoryController::Describe(step));
    EXPECT_EQ(described, kExpectedRows[i].steps);
  }
}

// Spells the questions out, since the table test takes them from the same constants and would not
// notice a changed text.
TEST(StoryStateTable, TheQuestionsAreTheQuizTexts) {
  EXPECT_EQ(
      std::string(StoryController::kQuestions[0]),
      "Welche ungefähre Strommenge müssen wir im Jahr produzieren, um einen täglichen Geräteverbrauch von "
      "max. 3 kWh abdecken zu können? \n \nA --- ca. 2.500 kWh \nB --- ca. 1.000 kWh \nC --- ca. 3.000 kWh");
  EXPECT_EQ(std::string(StoryController::kQuestions[1]),
            "Wie können wir eine größere \nSolarstrommenge produzieren? \n \nA --- Größerer Speicher \nB --- "
            "Strombedarf im Haus senken \nC --- Mehr Solarmodule & richtige Ausrichtung");
  EXPECT_EQ(
      std::string(StoryController::kQuestions[2]),
      "Mit wieviel Strom müssen wir unser E-Auto laden, \ndamit wir die 50 km zu Oma & Opa fahren "
      "können?\nDas Auto verbraucht auf 10km etwa 2 kWh. \n \nA --- 7,5 kWh \nB --- 20 kWh \nC --- 10 kWh");
}

struct ParseCase {
  // An absent name is a case of its own beside the empty one; both give introduction.
  std::optional<std::string_view> name;
  int value;
};
// A name has to match exactly. Otherwise the text may be a whole decimal number with at most one
// sign and nothing around it, and its value is returned even when no state has it. Anything else
// falls back to 0, the introduction.
TEST(GameStateNames, ParseExactNamesAndWholeNumbersAndFallBackToIntroduction) {
  // The limits of int, to which larger numbers are clamped: 99999999999 is above 2147483647 and
  // gives the maximum. Falling back to 0 instead would turn such a number into a request for
  // introduction.
  constexpr int kMax = std::numeric_limits<int>::max();
  constexpr int kMin = std::numeric_limits<int>::min();
  const ParseCase cases[] = {
      {"calculation1_1", 5},
      {"testWithWallbox", 21},
      {"end", 22},
      {"Introduction", 0},  // names are case-sensitive
      {"", 0},
      {std::nullopt, 0},
      {"no such state", 0},
      // Whole decimal numbers are values, in range or not.
      {"5", 5},
      {"+5", 5},
      {"005", 5},
      {"40", 40},
      {"-1", -1},
      {"-0", 0},
      // Too large for an int: still a number, and one that names no state.
      {"99999999999", kMax},
      {"+99999999999", kMax},
      {"-99999999999", kMin},
      // No number.
      {"+-5", 0},
      {"-+5", 0},
      {"++5", 0},
      {"+", 0},
      {"-", 0},
      {" 5", 0},
      {"5 ", 0},
      {"5x", 0},
      {"5.0", 0},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.name ? std::string(*c.name) : "(absent)");
    EXPECT_EQ(static_cast<int>(story::ParseGameState(c.name)), c.value);
  }
  // The name table is indexed by value, so parsing entry v has to give v back; a swapped or
  // misspelt pair would show here.
  for (int v = 0; v < story::kGameStateCount; ++v) {
    EXPECT_EQ(static_cast<int>(story::ParseGameState(story::kGameStateNames[static_cast<size_t>(v)])), v);
  }
}

// --- start sequence

TEST_F(StoryTest, TheStartEnablesTheWatchFallsBackToTheBoyAndEntersIntroduction) {
  Load();
  EXPECT_TRUE(interaction::HoloWatch::enableWatch);
  // No voice was chosen before loading, and the start sequence settles on 1, the boy.
  EXPECT_EQ(story::Tutorial::voiceIndex, 1);
  EXPECT_TRUE(s.narration.boy->activeSelf());
  EXPECT_FALSE(s.narration.girl->activeSelf());
  // The speaking sphere is found by position, as the fourth child of the chosen guide, and its
  // audio source is the one that plays the lines. Reordering the guide's children would break
  // this.
  EXPECT_EQ(story().taviSphere.Get(), s.narration.boy->child(3));
  EXPECT_EQ(story().storyAudio.Get(), s.narration.boy->child(3)->Get<engine::AudioSource>());
  EXPECT_EQ(story().spawnerComponentSolar.Get(), s.spawners.solar.Get());
  EXPECT_EQ(Task(), "--- Herzlich Willkommen :) ---");
  EXPECT_EQ(story().objectiveText->fontSize, 38.0f);
  EXPECT_EQ(story().timeBeforeLines, 1.2f);
  EXPECT_TRUE(story().showTextSequenceActive);
  EXPECT_EQ(story().linesToDisplay.size(), 2u);
  EXPECT_TRUE(s.rig.fade->busy());  // black, clearing over 1 s
  EXPECT_EQ(Errors(), std::vector<std::string>{});
}

TEST_F(StoryTest, TheGirlsVoiceShowsTheGirlAndHerSphereSpeaks) {
  // Has to be set before Load, because the first frame, in which the guide is chosen, runs inside
  // it.
  story::Tutorial::voiceIndex = 2;
  Load();
  EXPECT_TRUE(s.narration.girl->activeSelf());
  EXPECT_FALSE(s.narration.boy->activeSelf());
  EXPECT_EQ(story().storyAudio.Get(), s.narration.girl->child(3)->Get<engine::AudioSource>());
  Until([this] { return Line(0).activeSelf(); });
  // The voice starts 0.3 s after the line shows, so 31 frames are one more than needed.
  Seconds(0.31);
  EXPECT_EQ(engine.audioLog().PlayedClips(), std::vector<std::string>{"tavi_girl_0"});
}

// --- requests

TEST_F(StoryTest, ARequestWithoutNarrationEntersItsStateWithinTheCall) {
  Load();
  NarrationDone();
  story().SwitchStates("activateSpeicher");
  EXPECT_EQ(Task(), "Schließe den Speicher neben dem \n Wechselrichter an.");
  // These parse as numbers, not as unknown names, so they do not fall back to introduction. A
  // value outside the table must leave the task alone and start no narration.
  for (const char* noState : {"40", "-1", "99999999999"}) {
    story().SwitchStates(noState);  // numbers that name no state: nothing changes
    EXPECT_EQ(Task(), "Schließe den Speicher neben dem \n Wechselrichter an.") << noState;
    EXPECT_FALSE(story().showTextSequenceActive) << noState;
  }
  // A number in range works like a name: 5 is calculation1_1.
  story().SwitchStates("5");
  EXPECT_EQ(Task(), " ----- ");
  EXPECT_TRUE(story().showTextSequenceActive);  // calculation1_1 narrates lines 6 and 7
}

TEST_F(StoryTest, ARequestDuringTheFirstWaitClearsTheQueueAndEntersItsState035sLater) {
  Load();
  Seconds(0.1);
  // Makes sure that the run is still in its first wait, so that the request meets a narration with
  // no line on screen.
  ASSERT_FALSE(Line(0).activeSelf());
  story().SwitchStates("getComponents");
  EXPECT_TRUE(story().linesToDisplay.empty());
  // The background is sent away although no line had come up yet.
  EXPECT_EQ(BackgroundTriggers("Deactivate"), 1);
  EXPECT_FALSE(PageShown(1));
  // The interrupt lasts 35 frames: after 34 the page is still hidden, and the next frame enters
  // the state.
  Seconds(0.34);
  EXPECT_FALSE(PageShown(1));
  Seconds(0.01);
  EXPECT_TRUE(PageShown(1));
  // getComponents queues no lines, so nothing is being narrated once it is entered.
  EXPECT_FALSE(story().showTextSequenceActive);
  Seconds(5.0);
  EXPECT_FALSE(Line(0).activeSelf());  // the stopped run shows nothing
}

TEST_F(StoryTest, OfTwoRequestsWithinTheInterruptOnlyTheLaterIsEntered) {
  Load();
  Seconds(0.1);
  story().SwitchStates("getComponents");
  // 0.2 s is still inside the first request's interrupt of 0.35 s, so the second request replaces
  // a state that has not been entered.
  Seconds(0.2);
  story().SwitchStates("activateSpeicher");
  // Long enough for both interrupts to run out, counted from either request.
  Seconds(1.0);
  EXPECT_FALSE(PageShown(1));  // getComponents never ran
  EXPECT_EQ(Task(), "Schließe den Speicher neben dem \n Wechselrichter an.");
}

TEST_F(StoryTest, AfterAnInterruptTheCurrentStateStillNamesTheLastLineShown) {
  Load();
  Until([this] { return Line(0).activeSelf(); });
  // The voice runs from 0.3 s to 1.3 s after the line shows, so this stops in the middle of it.
  Seconds(0.5);  // talking
  story().SwitchStates("activateSpeicher");
  // The request starts the line's fade at once; the object itself goes inactive when the 0.35 s
  // are over.
  EXPECT_EQ(Triggers(Line(0), "Deactivate"), 1);
  Seconds(0.35);
  EXPECT_FALSE(Line(0).activeSelf());
  EXPECT_EQ(story().currentState, "introduction");
  EXPECT_TRUE(story().isTaviTalking);  // kept: the stopped loop set it, the next line's sets it again
}

// --- polls

TEST_F(StoryTest, ThePanelPollFiresOnceInTheFirstFrameWithExactlyFivePanels) {
  Load();
  NarrationDone();
  energy::EnergyManagement& em = *s.house.energy;
  // Two frames with one panel too few show that the poll waits for the fifth.
  em.placedModules = 4.0f;
  Frames(2);
  EXPECT_FALSE(story().solarPanelsPlaced);
  em.placedModules = 5.0f;
  Frames(1);
  EXPECT_TRUE(story().solarPanelsPlaced);
  // The button and the clock come from the entry of activateDaytimeCycleOption, so they show that
  // the state was entered and not just the flag set.
  EXPECT_TRUE(s.day.start.button->interactable);
  EXPECT_TRUE(story().clock->activeSelf());
  // Taken off and placed again: no second entry (the task text set meanwhile stays).
  story().SwitchStates("activateSpeicher");
  NarrationDone();
  story().SwitchStates("activateSpeicher");
  em.placedModules = 4.0f;
  Frames(1);
  em.placedModules = 5.0f;
  Frames(1);
  EXPECT_EQ(Task(), "Schließe den Speicher neben dem \n Wechselrichter an.");
}

TEST_F(StoryTest, TheInverterPollConnectsThePanelsAndTheChargingStationPollOnlyShowsTheCableSpawner) {
  Load();
  NarrationDone();
  // The static stands in for the placed device; the poll reads it in the next frame.
  energy::LineController::wechselrichterPlaced = true;
  Frames(1);
  EXPECT_TRUE(story().wechselrichterInstalled);
  EXPECT_TRUE(StoryController::solarPanelsConnected);
  EXPECT_TRUE(s.day.start.button->interactable);  // wechselrichterPlaced entered at once

  // The charging station's poll switches on one spawner and enters no state, so neither the task
  // nor the narration may change. The inverter's poll above does enter one.
  const std::string task = Task();
  energy::LineController::loadingPolePlaced = true;
  Frames(1);
  EXPECT_TRUE(s.spawners.objects[4]->activeSelf());
  EXPECT_EQ(Task(), task);
  EXPECT_FALSE(story().showTextSequenceActive);
}

TEST_F(StoryTest, RaisedSolarQuotasRestartTheSpawnInOnlyWhenTheOldQuotaWasUsedUp) {
  Load();
  NarrationDone();
  story().SwitchStates("placeSolar1");
  // The wait is needed for more than an idle story: placeSolar2, which makes the first copy
  // grabbable, is entered by a line of this run.
  NarrationDone();
  interaction::ComponentSpawnerLimited& solar = *s.spawners.solar;
  EXPECT_EQ(solar.maxObjects, 5);
  EXPECT_TRUE(s.spawners.objects[1]->activeSelf());
  ASSERT_EQ(solar.spawnedObjects.size(), 1u);       // the waiting copy
  EXPECT_TRUE(solar.spawnedObjects[0]->grabbable);  // placeSolar2 came with line 4
  EXPECT_FALSE(solar.firstSpawnedNotGrabbable);

  // The quota goes from 5 to 9 with no panel taken. The restart is tied to 5 taken panels, so the
  // waiting copy has to stay the only one.
  story().SwitchStates("testWithSpeicher");
  EXPECT_EQ(solar.maxObjects, 9);
  EXPECT_EQ(solar.spawnedObjects.size(), 1u);  // not used up: no new copy
  // Gives a copy that is spawned late the time to appear before the count is repeated.
  Seconds(3.0);
  EXPECT_EQ(solar.spawnedObjects.size(), 1u);
}

// A quota raise with the old quota used up puts one copy out; with a copy still waiting (one take short of
// the quota) it puts out none, so exactly one copy waits either way.
TEST_F(StoryTest, ARaisedSolarQuotaLeavesExactlyOneCopyWaitingWhetherOrNotTheOldQuotaWasUsedUp) {
  struct Case {
    const char* what;
    int takenBefore9;   // panels placed under the quota of 5
    int takenBefore13;  // panels placed under the quota of 9 (-1: no second raise)
  };
  const Case cases[] = {
      {"5 used up, raised to 9", 5, -1},
      {"4 taken and one waiting, raised to 9", 4, -1},
      {"9 used up, raised to 13", 5, 4},
      {"8 taken and one waiting, raised to 13", 5, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts with a new story scene. The old one is unloaded before Load replaces the
    // lines, because its audio players point at their clips.
    Reset();
    engine.LoadSceneNow(0);
    Load();
    NarrationDone();
    story().SwitchStates("placeSolar1");
    NarrationDone();  // placeSolar2 made the first panel grabbable
    interaction::ComponentSpawnerLimited& solar = *s.spawners.solar;
    // Counts on over both rounds of taking, so that each panel goes to a roof anchor of its own.
    size_t placed = 0;
    // Takes panels as a player would: wait for the waiting copy, grab it, carry it to the next
    // anchor and let go, with two frames after each step so that the interaction can follow.
    const auto take = [&](int count) {
      for (int i = 0; i < count; ++i) {
        // Until returns -1 when no copy appears within 5 s. The assertion then leaves this lambda
        // but not the test, so the checks at the end still run.
        ASSERT_NE(Until([&] { return solar.waitingCopy() != nullptr; }, 5.0), -1.0);
        player.Grab(vr::HandSide::Right, *solar.waitingCopy());
        Frames(2);
        player.SetHandPosition(vr::HandSide::Right, s.house.roofAnchors.at(placed++)->object().position());
        Frames(2);
        player.LetGo(vr::HandSide::Right);
        Frames(2);
      }
    };
    // Waits for a running narration first, so that the raise happens within the request, and then
    // leaves a second for a new copy to appear.
    const auto raise = [&](const char* state) {
      NarrationDone();
      story().SwitchStates(state);
      Seconds(1.0);
    };
    // A copy without an anchor is not on the roof; after the takes that can only be the waiting
    // one.
    const auto freeCopies = [&] {
      int n = 0;
      for (const auto& copy : solar.spawnedObjects) n += copy->currentAnchor() == nullptr ? 1 : 0;
      return n;
    };
    take(c.takenBefore9);
    raise("testWithSpeicher");
    int taken = c.takenBefore9;
    if (c.takenBefore13 >= 0) {
      take(c.takenBefore13);
      taken += c.takenBefore13;
      raise("testWithWallbox");
    }
    EXPECT_EQ(freeCopies(), 1);
    // With 5 taken the raise adds a copy, which makes 6; with 4 taken the fifth copy is still
    // waiting and none is added, which makes 5. After 5 and 4 more there are 10.
    EXPECT_EQ(solar.spawnedObjects.size(), static_cast<size_t>(taken + 1));
    EXPECT_NE(solar.waitingCopy(), nullptr);
    EXPECT_EQ(solar.takenCount(), static_cast<float>(taken));
    EXPECT_FALSE(solar.outOfObjects->activeSelf());
  }
}

// activateWechselrichter switches the inverter spawner on; its first copy follows 0.35 s later.
TEST_F(StoryTest, PlaceWechselrichterBeforeTheInvertersFirstCopyExistsStillLetsThatCopyBeTaken) {
  Load();
  NarrationDone();
  story().SwitchStates("activateWechselrichter");
  ASSERT_TRUE(s.spawners.inverter->spawnedObjects.empty());
  story().EnterState(GameStates::placeWechselrichter);
  // The missing copy is reported, but the entry must still count for the one that follows.
  EXPECT_EQ(Errors(),
            std::vector<std::string>{"StoryController: componentSpawners[0].spawnedObjects is empty"});
  // Past the 0.35 s after which the spawner puts out its first copy.
  Seconds(0.5);
  vr::Grabbable* first = s.spawners.inverter->waitingCopy();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->grabbable);
  // The flag alone would not prove that the copy can be taken, so it is really grabbed.
  player.Grab(vr::HandSide::Right, *first);
  Frames(2);
  EXPECT_TRUE(first->IsHeld());
}

TEST_F(StoryTest, EnteringTheUnusedSuccessStateChangesNothing) {
  Load();
  NarrationDone();
  const std::string task = Task();
  // This state has a row without steps, while the value below lies one past the last row and must
  // not be looked up in the table.
  story().EnterState(GameStates::testWithSpeicherSuccess);
  story().EnterState(static_cast<GameStates>(story::kGameStateCount));  // the value after the last state
  EXPECT_EQ(Task(), task);
  EXPECT_FALSE(story().showTextSequenceActive);
}

}  // namespace

namespace {

TEST_F(StoryTest, TheLeftStickShiftsTheAvatarAfterTheSettleTime) {
  Load();
  // Lets the settle time pass; until then the avatar is held on its start pose.
  Seconds(0.6);
  const glm::vec3 start = s.rig.root->position();
  player.Press(vr::HandSide::Left, vr::ControllerButton::StickUp);
  Frames(2);
  // One push of the stick moves the avatar by 0.1 along z, in total over the two frames.
  EXPECT_NEAR(s.rig.root->position().z - start.z, 0.1f, 1e-5f);
  player.Press(vr::HandSide::Right, vr::ControllerButton::StickUp);  // the story reads the left stick only
  Frames(2);
  EXPECT_NEAR(s.rig.root->position().z - start.z, 0.1f, 1e-5f);
}

TEST_F(StoryTest, ARequestBeforeTheSettleTimeEndsHoldsTheAvatarOnItsStartPoseForGood) {
  Load();
  Seconds(0.1);  // the introduction's narration runs: the request stops every routine, the settle one too
  story().SwitchStates("getComponents");
  // Longer than the interrupt and the settle time together, so the stick would work by now if the
  // settle routine were still running.
  Seconds(2.0);
  const glm::vec3 start = s.rig.root->position();
  player.Press(vr::HandSide::Left, vr::ControllerButton::StickUp);
  Frames(2);
  EXPECT_EQ(s.rig.root->position(), start);
}

}  // namespace
