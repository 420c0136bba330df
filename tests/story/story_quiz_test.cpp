/*
 * Drives the quiz pages, the objective checks and the timed side effects of entering a state on
 * the loaded story scene. Most tests call Load and then NarrationDone, because a request made
 * during a narration stops the running routines and enters its state 0.35 s later, while a request
 * made when idle takes effect within the call. Buttons are pressed on the watch pages, and placed
 * devices are simulated by setting LineController statics or energy fields, which a direct check
 * or the poll of the next frame then reads. Results are read from the task text, the page flags
 * and the trigger counts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "energy/line_controller.hpp"
#include "story/story_fixture.hpp"

namespace {

using energy::LineController;
using story::StoryController;
using testkit::StoryTest;

// The expected start of a feedback text is "<color=#", then colour, then heading, so heading
// begins with the bracket that closes the colour tag.
struct AnswerCase {
  int index;
  const char* colour;   // the six hexadecimal digits, or empty for no text
  const char* heading;  // the start of the feedback after the colour
};

// Answers are numbered through the three questions, three each: question q (from 0) owns q * 3 + 1
// to q * 3 + 3, so 4, 5 and 6 are A, B and C of the second. The values 0, 10 and -1 lie just
// outside the range and give an empty text.
TEST(StoryAnswers, EachAnswerShowsItsColouredFeedbackAndOthersEmptyTheText) {
  const AnswerCase cases[] = {
      {1, "FF0000", "> ---EINGeABE INKORREKT --- </color>"},
      {2, "00FF00", "> ---EINGABE KORREKT --- </color>"},
      {3, "FF0000", "> ---EINGABE INKORREKT --- </color>"},
      {4, "FF0000", "> ---EINGABE INKORREKT --- </color>"},
      {5, "00FF00", "> ---EINGABE KORREKT --- </color>"},
      {6, "00FF00", "> ---EINGABE KORREKT --- </color>"},
      {7, "FF0000", "> ---EINGABE INKORREKT --- </color>"},
      {8, "FF0000", "> ---EINGABE INKORREKT --- </color>"},
      {9, "00FF00", "> ---EINGABE KORREKT --- </color>"},
      {0, "", ""},
      {10, "", ""},
      {-1, "", ""},
  };
  for (const AnswerCase& c : cases) {
    SCOPED_TRACE(c.index);
    const std::string text = StoryController::AnswerText(c.index);
    // An outside index has no prefix or arrow hint to look for, so the whole text is compared and
    // the checks below are skipped.
    if (*c.colour == '\0') {
      EXPECT_EQ(text, "");
      continue;
    }
    // Searching backwards from position 0 can match at the start alone, so this tests a prefix; a
    // match further in the text would not count.
    EXPECT_EQ(text.rfind(std::string("<color=#") + c.colour + c.heading, 0), 0u) << text;
    EXPECT_NE(text.find("\n\nDrücke den Grünen Pfeil um fortzufahren!"), std::string::npos);
  }
  EXPECT_EQ(StoryController::AnswerText(7), StoryController::AnswerText(8));
  EXPECT_EQ(
      StoryController::AnswerText(2),
      "<color=#00FF00> ---EINGABE KORREKT --- </color>\n\nSehr gut, das war richtig! Wir benötigen etwa "
      "\n1.000 kWh / Jahr an Strom. Machen wir weiter. \n\nDrücke den Grünen Pfeil um fortzufahren!");
  EXPECT_EQ(StoryController::AnswerText(4),
            "<color=#FF0000> ---EINGABE INKORREKT --- </color>\n\nHier haben wir nur eine größere "
            "Speicherkapazität im Haus. \n\nDrücke den Grünen Pfeil um fortzufahren!");
}

TEST_F(StoryTest, AnAnswerButtonShowsTheFeedbackAndTheArrowThatGoesOn) {
  Load();
  // The introduction's run has to end first, or the request below would be delayed by the
  // interrupt and the page check would come too early.
  NarrationDone();
  story().SwitchStates("calculation1_2");
  ShowWatchCanvas();
  ASSERT_TRUE(PageShown(story::WatchPage::Question1));
  s.pages.answers[0]->Press();
  EXPECT_EQ(Task(), StoryController::AnswerText(1));
  EXPECT_FALSE(PageShown(story::WatchPage::Question1));
  EXPECT_TRUE(PageShown(story::WatchPage::Continue1));
  // The question page with its buttons is hidden by now, so the second answer is given by a direct
  // call; its text must replace the first one, not be added to it.
  story().EvaluateAnswer(2);  // again, replacing the text
  EXPECT_EQ(Task(), StoryController::AnswerText(2));
  s.pages.continueArrows[0]->Press();
  EXPECT_FALSE(PageShown(story::WatchPage::Continue1));
  EXPECT_TRUE(s.spawners.objects[0]->activeSelf());  // activateWechselrichter: the inverter spawner
}

// Walks the three questions with one loop. For q = 1 it requests calculation2_2, presses
// answers[3] for text 4, goes back, and presses answers[5] for text 6.
TEST_F(StoryTest, AfterAnAnswerTheBackButtonAsksTheQuestionAgain) {
  Load();
  NarrationDone();
  ShowWatchCanvas();
  for (size_t q = 0; q < 3; ++q) {
    SCOPED_TRACE(q);
    story().SwitchStates(std::string("calculation") + std::to_string(q + 1) + "_2");
    // The casts need the three question pages, and likewise the three continue pages, to have
    // consecutive values in WatchPage.
    const auto question = static_cast<story::WatchPage>(static_cast<size_t>(story::WatchPage::Question1) + q);
    const auto next = static_cast<story::WatchPage>(static_cast<size_t>(story::WatchPage::Continue1) + q);
    // Taken before the first answer, as the back button has to bring back exactly this text after
    // the feedback has overwritten it.
    const std::string asked = Task();
    EXPECT_EQ(asked, StoryController::kQuestions[q]);
    s.pages.answers[q * 3]->Press();  // A: wrong in every question
    EXPECT_EQ(Task(), StoryController::AnswerText(static_cast<int>(q * 3 + 1)));
    s.pages.backButtons[q]->Press();
    EXPECT_EQ(Task(), asked);
    EXPECT_TRUE(PageShown(question));
    EXPECT_FALSE(PageShown(next));
    s.pages.answers[q * 3 + 2]->Press();  // C: right in the second and third
    EXPECT_EQ(Task(), StoryController::AnswerText(static_cast<int>(q * 3 + 3)));
    EXPECT_TRUE(PageShown(next));
  }
  EXPECT_EQ(Errors(), std::vector<std::string>{});
}

// --- objective checks

struct BatteryCase {
  const char* name;
  bool placed;
  bool secondCalculation;
  // Compared with a capacity of 5.0; the charge has to exceed it, so 5.0 itself fails and 5.5
  // passes.
  float charge;
  bool reached;
};

TEST_F(StoryTest, TheBatteryObjectiveNeedsThePlacedStoreTheSecondCalculationAndMoreThanFullCharge) {
  const BatteryCase cases[] = {
      {"all met", true, true, 5.5f, true},
      {"charge equal to the capacity", true, true, 5.0f, false},
      {"store not placed", false, true, 5.5f, false},
      {"second calculation not done", true, false, 5.5f, false},
  };
  Load();
  LineController::speicherPlaced = true;
  Frames(1);  // the store's poll: calculation2_1
  // The poll's request interrupts the introduction, and calculation2_1 is entered during this
  // wait. Its entry sets the charge to 0, which is why the cases set their charge afterwards.
  NarrationDone();
  auto& em = *s.house.energy;
  ASSERT_EQ(em.batteryCapacity, 5.0f);
  for (const BatteryCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The first case leaves this flag true and the charging station's task on display. Clearing
    // the flag and entering activateSpeicher, which writes another task, keeps that result from
    // leaking into the next case.
    story().speicherObjectiveReached = false;
    story().EnterState(story::GameStates::activateSpeicher);
    LineController::speicherPlaced = c.placed;
    story().secondCalculationCompleted = c.secondCalculation;
    em.charge = c.charge;
    story().BatteryChargeObjective();
    NarrationDone();
    EXPECT_EQ(story().speicherObjectiveReached, c.reached);
    EXPECT_EQ(Task() == "Platziere die Ladesäule und das \nLadekabel am Parkplatz.", c.reached);
  }
  // The charge is logged with a decimal comma, so 5.5 reads 5,5.
  EXPECT_TRUE(engine.log().Contains("CHARGE = 5,5"));
}

TEST_F(StoryTest, TheCarObjectiveAtExactlyTenKilowattHoursEndsTheStoryOnce) {
  Load();
  NarrationDone();
  // No frame is stepped from here on, so the direct calls below decide the result and not a poll.
  LineController::loadingPolePlaced = true;
  s.house.energy->chargeCar = 9.99f;
  story().thirdCalculationCompleted = true;
  story().WallboxObjective();
  EXPECT_FALSE(story().wallboxObjectiveReached);
  // The limit is inclusive: 9.99 falls short and 10.0 is enough, unlike the battery's check, which
  // needs more than its capacity.
  s.house.energy->chargeCar = 10.0f;
  story().WallboxObjective();
  EXPECT_TRUE(story().wallboxObjectiveReached);
  EXPECT_EQ(Task(), " --- Simulation abgeschlossen --- ");
  EXPECT_TRUE(PageShown(story::WatchPage::End));
}

TEST_F(StoryTest, TheInverterCheckBeforeAnyPanelDoesNothingAndSucceedsLater) {
  Load();
  NarrationDone();
  LineController::wechselrichterPlaced = true;
  Frames(1);  // the poll: wechselrichterPlaced entered
  story().TestedWithWechselrichter();
  EXPECT_FALSE(story().testedWithWechselrichter);
  // One panel is enough, and the failed attempt above must not have used up the check.
  s.house.energy->placedModules = 1.0f;
  story().TestedWithWechselrichter();
  EXPECT_TRUE(story().testedWithWechselrichter);
  EXPECT_EQ(Task(), " ----- ");
  // The entry of wechselrichterPlaced had switched this button on; the tested state switches it
  // off again.
  EXPECT_FALSE(s.day.start.button->interactable);
}

TEST_F(StoryTest, TheFirstDayPressOnlyOnceMovesToTheFirstCalculation) {
  Load();
  NarrationDone();
  story().ActivateDaytimeCycle();
  EXPECT_EQ(Task(), " ----- ");
  NarrationDone();
  // Puts a recognisable task on display: if the second press entered calculation1_1 again, the
  // text would turn back into dashes.
  story().SwitchStates("activateSpeicher");
  story().ActivateDaytimeCycle();
  EXPECT_EQ(Task(), "Schließe den Speicher neben dem \n Wechselrichter an.");
}

TEST_F(StoryTest, AMissedBatteryObjectiveWithoutPanelsNarratesBothLinesInOneRun) {
  Load();
  LineController::speicherPlaced = true;
  Frames(1);  // the store's poll: calculation2_1
  NarrationDone();
  ASSERT_EQ(s.house.energy->placedModules, 0.0f);
  story().ObjectiveFailed();
  ASSERT_EQ(story().linesToDisplay.size(), 2u);
  EXPECT_EQ(story().linesToDisplay[0].text.Get(), &Line(23));
  EXPECT_EQ(story().linesToDisplay[1].text.Get(), &Line(25));
  Until([this] { return Line(23).activeSelf(); });
  // calculation2_1's run and one new run (the poll cut the introduction before its first line): the second
  // narration only appended its line.
  EXPECT_EQ(BackgroundTriggers("Activate"), 2);
  NarrationDone();
  EXPECT_TRUE(story().linesToDisplay.empty());
  EXPECT_EQ(Triggers(Line(23), "Activate"), 1);
  EXPECT_EQ(Triggers(Line(25), "Activate"), 1);
  EXPECT_EQ(engine.audioLog().PlayedClips().back(), "tavi_boy_25");
}

// --- notice, battery display, button lock

TEST_F(StoryTest, TheWatchNoticeShowsTheMarkerSoundsAndClicksTheLeftHand) {
  Load();
  NarrationDone();  // getComponents gave one notice already
  // The marker is still on from the earlier notice, so it is hidden here to make the new one
  // visible; the haptic clicks are counted relative to the earlier ones for the same reason.
  s.watch.notification->SetActive(false);
  const size_t clicks = s.rig.input->haptics().size();
  story().SwitchStates("calculation1_2");
  EXPECT_TRUE(s.watch.notification->activeSelf());
  ASSERT_EQ(s.rig.input->haptics().size(), clicks + 1);
  const vr::HapticClick& click = s.rig.input->haptics().back();
  EXPECT_EQ(click.hand, vr::HandSide::Left);
  EXPECT_EQ(click.amplitude, 1.0f);
  EXPECT_EQ(click.duration, 0.05f);
  EXPECT_TRUE(click.mixed);
  EXPECT_TRUE(s.watch.audio->isPlaying());
  EXPECT_EQ(engine.audioLog().PlayedClips().back(), "watch_notice");
}

TEST_F(StoryTest, OpeningTheBatteryEmptiesItShowsItAndActivatesItInTheBalance035sLater) {
  Load();
  NarrationDone();
  auto& em = *s.house.energy;
  // Start values opposite to the expected ones, a filled battery and a visible power display, so
  // that the entry has something to change.
  em.charge = 3.0f;
  em.returnedPower->SetActive(true);
  story().SwitchStates("calculation2_1");
  EXPECT_EQ(em.charge, 0.0f);
  EXPECT_EQ(em.chargeIndex->localScale(), glm::vec3(0.9f, 0.0f, 0.9f));
  EXPECT_TRUE(story().chargeBattery->activeSelf());
  EXPECT_FALSE(em.returnedPower->activeSelf());
  EXPECT_EQ(Triggers(*story().chargeBattery, "ScaleUp"), 1);
  // 34 frames of 10 ms leave the battery out of the balance; the 35th brings it in.
  Seconds(0.34);
  EXPECT_FALSE(StoryController::chargeBatteryActive);
  Seconds(0.01);
  EXPECT_TRUE(StoryController::chargeBatteryActive);
}

TEST_F(StoryTest, ARequestDuringTheNarrationStopsTheBatteryOpeningAndLeavesACooledButtonLocked) {
  Load();
  NarrationDone();
  story().SwitchStates("calculation2_1");  // narrates lines 13 and 14
  engine::UIButton& arrow = *s.pages.startArrow;
  story().ButtonActivationCooldown(&arrow);
  EXPECT_FALSE(arrow.interactable);
  // At 0.1 s neither the unlock at 0.2 s nor the battery's activation at 0.35 s is due, so the
  // request below stops both routines midway.
  Seconds(0.1);
  story().SwitchStates("activateSpeicher");
  // Far longer than both waits and the interrupt, so a routine that had survived would show its
  // effect by now.
  Seconds(2.0);
  EXPECT_FALSE(StoryController::chargeBatteryActive);
  EXPECT_FALSE(arrow.interactable);
}

TEST_F(StoryTest, AButtonCooldownLocksTheButtonFor02s) {
  Load();
  NarrationDone();
  engine::UIButton& arrow = *s.pages.startArrow;
  story().ButtonActivationCooldown(&arrow);
  // 19 frames keep the lock, and the 20th, at 0.2 s, releases it.
  Seconds(0.19);
  EXPECT_FALSE(arrow.interactable);
  Seconds(0.01);
  EXPECT_TRUE(arrow.interactable);
}

TEST_F(StoryTest, TheRememberedCanvasComesBackAfterTheInfoPage) {
  Load();
  NarrationDone();
  story().SwitchStates("placeSolar1");  // unlocks the info buttons
  ShowWatchCanvas();
  ASSERT_TRUE(s.pages.infoButton->interactable);
  s.pages.infoButton->Press();
  EXPECT_FALSE(PageShown(story::WatchPage::Task));
  EXPECT_TRUE(PageShown(story::WatchPage::Info));
  s.pages.infoBack->Press();
  EXPECT_TRUE(PageShown(story::WatchPage::Task));
  EXPECT_FALSE(PageShown(story::WatchPage::Info));
}

}  // namespace
