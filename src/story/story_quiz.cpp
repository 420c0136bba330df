/*
 * Holds the quiz texts and the part of the story controller that measures the player's progress.
 * Each objective check compares energy values and placement flags with a one-time flag; when it
 * passes, it sets that flag and then requests the next state through SwitchStates. The battery and
 * car checks also wait for completion flags that steps of the state table set. The remaining
 * methods put answer feedback on the objective label, give the watch notice, open the battery
 * display and serve the watch page buttons.
 */
#include <fmt/format.h>

#include "energy/energy_management.hpp"
#include "energy/line_controller.hpp"
#include "engine/culture.hpp"
#include "interaction/holo_watch.hpp"
#include "interaction/vr_button.hpp"
#include "story/story_controller.hpp"
#include "vr/avatar.hpp"
#include "vr/controller_input.hpp"

namespace story {

using energy::LineController;

// The rows calculation1_2, calculation2_2 and calculation3_2 show these as task text. The letters
// A to C are part of the text, so their order must agree with the three entries per question in
// kAnswers.
const char* const StoryController::kQuestions[3] = {
    "Welche ungefähre Strommenge müssen wir im Jahr produzieren, um einen täglichen Geräteverbrauch von max. "
    "3 kWh abdecken zu können? \n \nA --- ca. 2.500 kWh \nB --- ca. 1.000 kWh \nC --- ca. 3.000 kWh",
    "Wie können wir eine größere \nSolarstrommenge produzieren? \n \nA --- Größerer Speicher \nB --- "
    "Strombedarf im Haus senken \nC --- Mehr Solarmodule & richtige Ausrichtung",
    "Mit wieviel Strom müssen wir unser E-Auto laden, \ndamit wir die 50 km zu Oma & Opa fahren können?\nDas "
    "Auto verbraucht auf 10km etwa 2 kWh. \n \nA --- 7,5 kWh \nB --- 20 kWh \nC --- 10 kWh",
};

namespace {

// The leading ">" closes the colour tag that AnswerText opens, so every feedback text has to begin
// with it.
constexpr const char* kWrongYear =
    "> ---EINGABE INKORREKT --- </color>\n\nDas war leider nicht ganz richtig. Hier der richtige Rechenweg: "
    "\n3kWh * 365 Tage = 1.095 kWh / Jahr also ca. 1.000 kWh / Jahr \n\nBeim nächsten mal klappts! Aber lass "
    "uns weitermachen! \n\nDrücke den Grünen Pfeil um fortzufahren!";
constexpr const char* kWrongCar =
    "> ---EINGABE INKORREKT --- </color>\n\nDas war leider nicht ganz richtig. Hier der richtige Rechenweg: "
    "\n50 km / 10 km = 5 km \n2 kWh * 5 = 10 kWh  \n\nBeim nächsten mal klappts! Aber lass uns weitermachen! "
    "\n\nDrücke den Grünen Pfeil um fortzufahren!";

}  // namespace

// Answers A, B, C of question 1, then of question 2, then of question 3.
const StoryController::Answer StoryController::kAnswers[9] = {
    // The first feedback keeps the misspelt heading the scene has always shown.
    {false,
     "> ---EINGeABE INKORREKT --- </color>\n\nDas war leider nicht ganz richtig. Hier der richtige "
     "Rechenweg: "
     "\n3kWh * 365 Tage = 1.095 kWh / Jahr also ca. 1.000 kWh / Jahr \n\nBeim nächsten mal klappts! Aber "
     "lass "
     "uns weitermachen! \n\nDrücke den Grünen Pfeil um fortzufahren!"},
    {true,
     "> ---EINGABE KORREKT --- </color>\n\nSehr gut, das war richtig! Wir benötigen etwa \n1.000 kWh / Jahr "
     "an "
     "Strom. Machen wir weiter. \n\nDrücke den Grünen Pfeil um fortzufahren!"},
    {false, kWrongYear},
    {false,
     "> ---EINGABE INKORREKT --- </color>\n\nHier haben wir nur eine größere Speicherkapazität im Haus. "
     "\n\nDrücke den Grünen Pfeil um fortzufahren!"},
    {true,
     "> ---EINGABE KORREKT --- </color>\n\nClever! Sparen ist immer gut, allerdings muss ich dann auf meine "
     "Konsole oder den Kühlschrank verzichten! Was mach ich denn dann? \n\nDrücke den Grünen Pfeil um "
     "fortzufahren!"},
    {true,
     "> ---EINGABE KORREKT --- </color>\n\nRichtig! Dann mal los! Mehr Solarmodule aufs Dach und beachte die "
     "Himmelsrichtung und den Sonnenlauf am Tag! \n\nDrücke den Grünen Pfeil um fortzufahren!"},
    {false, kWrongCar},
    {false, kWrongCar},
    {true,
     "> ---EINGABE KORREKT --- </color>\n\nSehr gut, das war richtig!  \nWir müssen die Autobatterie mit 10 "
     "kWh "
     "laden!  Machen wir weiter! \n\nDrücke den Grünen Pfeil um fortzufahren!"},
};

// The index counts from 1 across all questions. Answer C of question 2 is 3 + 3 = 6, which reads
// kAnswers[5]; that entry is right, so the text begins with "<color=#00FF00>". An index outside 1
// to 9 gives an empty string.
std::string StoryController::AnswerText(int answerIndex) {
  if (answerIndex < 1 || answerIndex > 9) return {};
  const Answer& a = kAnswers[answerIndex - 1];
  return fmt::format("<color=#{}{}", a.right ? "00FF00" : "FF0000", a.feedback);
}

// An index that AnswerText rejects therefore clears the label. Only the label changes here; no
// state is entered and no flag is set.
void StoryController::EvaluateAnswer(int answerIndex) {
  if (engine::TextLabel* t = Need(objectiveText, "objectiveText")) t->text = AnswerText(answerIndex);
}

// --- objective checks

void StoryController::ActivateDaytimeCycle() {
  // The flag lets calculation1_1 be requested from here once; a second call would queue and
  // narrate its lines again.
  if (daytimeCycleActive) return;
  daytimeCycleActive = true;
  SwitchStates("calculation1_1");
}

void StoryController::TestedWithWechselrichter() {
  const energy::EnergyManagement* em = Need(_energyManagement, "_energyManagement");
  if (em == nullptr) return;
  // Needs at least one placed module and the inverter. The flag is set before the switch, so
  // repeated calls do not enter the state again.
  if (em->placedModules > 0.0f && LineController::wechselrichterPlaced && !testedWithWechselrichter) {
    testedWithWechselrichter = true;
    SwitchStates("testedWithWechselrichter");
  }
}

void StoryController::BatteryChargeObjective() {
  const energy::EnergyManagement* em = Need(_energyManagement, "_energyManagement");
  if (em == nullptr) return;
  // The charge must exceed the capacity; a charge equal to it does not pass.
  // secondCalculationCompleted is set by the testWithSpeicher row, so a full battery before that
  // state does not count.
  if (LineController::speicherPlaced && !speicherObjectiveReached && em->charge > em->batteryCapacity &&
      secondCalculationCompleted) {
    log().Info("CHARGE = " + engine::Culture::Default(em->charge));
    speicherObjectiveReached = true;
    SwitchStates("activateWallbox1");
  }
}

// Works like the battery check, but reaching kWallboxObjectiveKWh exactly is enough.
// thirdCalculationCompleted comes from the testWithWallbox row, and success leads to the last
// state.
void StoryController::WallboxObjective() {
  const energy::EnergyManagement* em = Need(_energyManagement, "_energyManagement");
  if (em == nullptr) return;
  if (LineController::loadingPolePlaced && !wallboxObjectiveReached &&
      em->chargeCar >= kWallboxObjectiveKWh && thirdCalculationCompleted) {
    wallboxObjectiveReached = true;
    SwitchStates("end");
  }
}

void StoryController::ObjectiveFailed() {
  // Each test by itself: every one that holds narrates its line in a run of its own.
  const energy::EnergyManagement* em = _energyManagement.Get();
  // This test and the next exclude each other, because one needs speicherObjectiveReached false
  // and the other needs it true. The module test below can hold together with either, so one call
  // queues at most two lines.
  if (LineController::speicherPlaced && !speicherObjectiveReached) {
    QueueLine(Index(StoryLine::BatteryObjectiveMissed));
    StartNarration();
  }
  if (LineController::loadingPolePlaced && speicherObjectiveReached && !wallboxObjectiveReached) {
    QueueLine(Index(StoryLine::CarObjectiveMissed));
    StartNarration();
  }
  if (em == nullptr) {
    ReportMissing("_energyManagement");
  } else if (em->placedModules == 0.0f) {
    QueueLine(Index(StoryLine::NoSolarPanelPlaced));
    StartNarration();
  }
}

// --- the watch notice and the battery display

void StoryController::Notification() {
  interaction::HoloWatch* watch = _holoWatch.Get();
  if (watch != nullptr)
    SetObjectActive(watch->notification, true, "_holoWatch.notification");
  else
    ReportMissing("_holoWatch");
  if (engine::AudioSource* audio = _holoWatchAudio.Get())
    audio->Play();
  else
    ReportMissing("_holoWatchAudio");
  // The manager is tested before it is dereferenced, and its input may still be null. Label, sound
  // and haptic click are handled separately, so one missing part does not hold back the others.
  vr::ControllerInput* input = _vrManager.Missing() ? nullptr : _vrManager->input();
  if (input != nullptr)
    input->SendHapticClick(vr::HandSide::Left, interaction::VRButton::kClickClip, 1.0f, 0.05f, true);
  else
    ReportMissing("controller input");
}

// Started by the calculation2_1 row. The charge is set to zero and the bar flattened before the
// display is switched on, so it opens empty.
engine::Routine StoryController::OpenUpChargeBattery() {
  if (energy::EnergyManagement* em = _energyManagement.Get()) {
    em->charge = 0.0f;
    em->FlattenChargeBar();
    SetObjectActive(chargeBattery, true, "chargeBattery");
    SetObjectActive(em->returnedPower, false, "_energyManagement.returnedPower");
    FireTriggerOn(chargeBattery, "ScaleUp", "chargeBattery");
  } else {
    ReportMissing("_energyManagement");
  }
  // chargeBatteryActive becomes true only after the wait, when the display has had its opening
  // time.
  co_await engine::Wait(kBatteryOpenSeconds);
  chargeBatteryActive = true;
}

// --- watch page buttons

void StoryController::SaveCurrentActiveCanvas(engine::Handle<engine::SceneObject> canvas) {
  // Remembers the page that BackToActiveCanvas switches on again. Neither method hides a page, so
  // the caller has to do that.
  activeCanvas = canvas;
}

void StoryController::BackToActiveCanvas() { SetObjectActive(activeCanvas, true, "activeCanvas"); }

void StoryController::ButtonActivationCooldown(engine::Handle<engine::UIButton> button) {
  engine::UIButton* b = button.Get();
  if (b == nullptr) {
    ReportMissing("cooldown button");
    return;
  }
  b->interactable = false;
  StartRoutine(ButtonCooldown(button));
}

// The handle is taken by value, so the routine keeps its own copy across the wait. It is resolved
// again afterwards because the button may be gone by then.
engine::Routine StoryController::ButtonCooldown(engine::Handle<engine::UIButton> button) {
  co_await engine::Wait(kButtonCooldownSeconds);
  if (engine::UIButton* b = button.Get()) b->interactable = true;
}

}  // namespace story
