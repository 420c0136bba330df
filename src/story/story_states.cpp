/*
 * Runs the story as a table of states, each a list of small steps. A request by name reaches
 * SwitchStates, is parsed, and EnterState then runs the steps of the matching row in order through
 * RunStep. Steps queue spoken lines, start the narration, change watch pages and labels, switch
 * spawners on or call a method of the controller. OnStart resolves the guide and the solar spawner
 * before it requests the first state. After that OnFrame polls the placement conditions, and each
 * of them acts once, by requesting a state or switching on a spawner.
 */
#include <fmt/format.h>

#include <cassert>
#include <initializer_list>
#include <optional>

#include "energy/daytime_cycle.hpp"
#include "energy/energy_management.hpp"
#include "energy/line_controller.hpp"
#include "interaction/component_spawner.hpp"
#include "interaction/component_spawner_limited.hpp"
#include "interaction/holo_watch.hpp"
#include "interaction/vr_button.hpp"
#include "story/story_controller.hpp"
#include "story/tutorial.hpp"
#include "vr/camera_fade.hpp"
#include "vr/grabbable.hpp"

namespace story {

namespace {

using A = StoryController::Action;
using Step = StoryController::Step;
using S = GameStates;
using P = WatchPage;
using L = StoryLine;

// These helpers build the steps of the table. The field index is shared, and its meaning depends
// on the action: a line, a font size, a page, a spawner or a quota. RunStep and Describe must read
// it the same way.
constexpr Step Queue(StoryLine line) { return {.action = A::Queue, .index = static_cast<int>(Index(line))}; }
constexpr Step Narrate() { return {.action = A::Narrate}; }
constexpr Step Task(const char* text) { return {.action = A::Task, .text = text}; }
constexpr Step Font(int size) { return {.action = A::Font, .index = size}; }
constexpr Step PageOn(WatchPage page) {
  return {.action = A::PageOn, .index = static_cast<int>(Index(page))};
}
constexpr Step PageOff(WatchPage page) {
  return {.action = A::PageOff, .index = static_cast<int>(Index(page))};
}
constexpr Step Label() { return {.action = A::Label}; }
constexpr Step SpawnerOn(StorySpawner spawner) {
  return {.action = A::SpawnerOn, .index = static_cast<int>(Index(spawner))};
}
constexpr Step DayButton(bool on) { return {.action = on ? A::DayButtonOn : A::DayButtonOff}; }
constexpr Step Notify() { return {.action = A::Notify}; }
// A negative restartAt means that only the limit changes. SetSolarQuota and Describe both test for
// it.
constexpr Step SolarQuota(int quota, int restartAt = -1) {
  return {.action = A::SolarQuota, .index = quota, .restartAt = restartAt};
}
constexpr Step PageButton(WatchPage page, size_t child) {
  return {.action = A::PageButton, .index = static_cast<int>(Index(page)), .child = static_cast<int>(child)};
}
// The name is stored beside the member pointer because Describe has to print the call and a
// pointer gives no readable text.
constexpr Step Call(const char* name, void (StoryController::*op)()) {
  return {.action = A::Call, .text = name, .call = op};
}
// Takes the method name once and uses it for both the text and the pointer, so the two cannot
// differ.
#define STORY_CALL(op) Call(#op, &StoryController::op)

// How ShowTaskPage brings the task page to the front.
struct TaskPageDef {
  bool menu = false;                   // the menu page shown beside it (else hidden)
  bool heading = true;                 // the heading set to kTaskLabel
  std::optional<WatchPage> alsoOff{};  // a page hidden before the info and hint pages
};

// The task page to the front, in five steps: the menu page on with the heading, then the task page; or the
// menu page off, the task page, then the heading. Then `alsoOff`, the info page and the hint page hidden.
std::vector<Step> ShowTaskPage(const TaskPageDef& def = {}) {
  // With {.menu = true} the list is menu on, heading, task on, info off, hint off. With {.alsoOff
  // = P::Question3} it is menu off, task on, heading, Question3 off, info off, hint off. Other
  // pages stay as they are, so a row has to hide a question or continue page itself.
  std::vector<Step> steps;
  if (def.menu) {
    steps.push_back(PageOn(P::Menu));
    if (def.heading) steps.push_back(Label());
    steps.push_back(PageOn(P::Task));
  } else {
    steps.push_back(PageOff(P::Menu));
    steps.push_back(PageOn(P::Task));
    if (def.heading) steps.push_back(Label());
  }
  if (def.alsoOff) steps.push_back(PageOff(*def.alsoOff));
  steps.push_back(PageOff(P::Info));
  steps.push_back(PageOff(P::Hint));
  return steps;
}

// A row is written as steps and groups of steps; a group stands for its steps, in order.
struct Steps {
  // Both constructors are implicit on purpose of use: a row can mix single steps and the vector
  // from ShowTaskPage in one braced list.
  Steps(const Step& step) : steps{step} {}
  Steps(std::vector<Step> group) : steps(std::move(group)) {}
  std::vector<Step> steps;
};
// Flattens the groups into one list, so EnterState sees plain steps only. An empty list is valid
// and gives a state that does nothing on entry, as testWithSpeicherSuccess does.
StoryController::StateRow Row(GameStates state, std::initializer_list<Steps> parts) {
  StoryController::StateRow row{.state = state, .steps = {}};
  for (const Steps& part : parts) row.steps.insert(row.steps.end(), part.steps.begin(), part.steps.end());
  return row;
}

}  // namespace

// EnterState finds a row by the numeric value of the state, so the rows must stand in the order of
// GameStates. Within a row the steps take effect in the order written: lines are queued before
// Narrate, and a page hidden by ShowTaskPage can be switched on by a later step.
const std::vector<StoryController::StateRow>& StoryController::StateTable() {
  // Built on the first call and kept until the program ends, so the returned reference stays valid
  // and the steps are not put together again for each state.
  static const std::vector<StateRow> table = {
      Row(S::introduction,
          {Queue(L::Welcome), Queue(L::WatchShowsTasks), Narrate(), STORY_CALL(SetTimeBeforeLines), Font(38),
           Task("--- Herzlich Willkommen :) ---")}),
      Row(S::getComponents,
          {ShowTaskPage(), PageOff(P::Question3), PageOn(P::Start),
           Task("Klicke auf den Grünen Pfeil, \num die Geräte erscheinen zu lassen."), Notify()}),
      Row(S::placeSolar1, {Queue(L::SolarPanelsHere), Queue(L::PanelsOnTheRoof), Queue(L::FirstPanelReady),
                           Narrate(), PageOn(P::Menu), Label(), PageOff(P::Start), PageOff(P::Info),
                           Task("Platziere alle Solarplatten auf dem Hausdach."), SolarQuota(5),
                           SpawnerOn(StorySpawner::SolarPanels), PageButton(P::Menu, kInfoButtonChild),
                           PageButton(P::Info, kBackButtonChild)}),
      Row(S::placeSolar2, {STORY_CALL(MakeFirstSolarGrabbable)}),
      Row(S::activateDaytimeCycleOption,
          {Queue(L::RunADay), Narrate(),
           Task("Aktiviere den Tagesdurchlauf \nüber den gelben Knopf auf dem Holo-Tisch."), DayButton(true),
           STORY_CALL(ShowEnergyDisplays), STORY_CALL(ShowClock)}),
      Row(S::calculation1_1, {Queue(L::WatchTheProduction), Queue(L::FirstQuestion), Narrate(),
                              DayButton(false), Task(" ----- ")}),
      Row(S::calculation1_2, {Notify(), Font(28), Task(kQuestions[0]),
                              ShowTaskPage({.alsoOff = P::Question3}), PageOn(P::Question1)}),
      Row(S::activateWechselrichter,
          {Queue(L::DirectCurrent), Queue(L::BringTheInverter), Narrate(), Font(38),
           Task("Platziere den Wechselrichter im Hauswirtschaftsraum und aktiviere die "
                "Tagesdurchlauf-Simulation."),
           ShowTaskPage({.menu = true, .alsoOff = P::Continue1}), SpawnerOn(StorySpawner::Inverter)}),
      Row(S::placeWechselrichter, {STORY_CALL(StartPulsating), STORY_CALL(MakeFirstInverterGrabbable)}),
      Row(S::wechselrichterPlaced, {DayButton(true)}),
      Row(S::testedWithWechselrichter,
          {Queue(L::SolarPowerInTheHouse), Queue(L::NoSunAtNight), Queue(L::BatteryStoreKeepsPower),
           Narrate(), Task(" ----- "), DayButton(false)}),
      Row(S::activateSpeicher, {Task("Schließe den Speicher neben dem \n Wechselrichter an.")}),
      Row(S::activateSpeicher2, {SpawnerOn(StorySpawner::BatteryStore)}),
      Row(S::calculation2_1, {Queue(L::BatteryStoreConnected), Queue(L::SecondQuestion), Narrate(),
                              DayButton(false), STORY_CALL(StartBatteryOpening), Task(" ----- ")}),
      Row(S::calculation2_2, {Notify(), Font(28), Task(kQuestions[1]), ShowTaskPage(), PageOn(P::Question2)}),
      Row(S::testWithSpeicher, {Queue(L::FillTheBatteryStore), Narrate(), DayButton(true),
                                STORY_CALL(MarkSecondCalculationCompleted), ShowTaskPage({.menu = true}),
                                PageOff(P::Continue2), SolarQuota(9, 5), Font(38),
                                Task("Sorge dafür, dass die Batterie \nam Ende des Tages voll ist und wir "
                                     "\nden überschüssigen Strom wieder \nins Stromnetz geben können.")}),
      Row(S::testWithSpeicherSuccess, {}),
      Row(S::activateWallbox1,
          {Queue(L::BatteryStoreFull), Queue(L::ChargeTheCar), Queue(L::PlaceTheChargingStation), Narrate(),
           Task("Platziere die Ladesäule und das \nLadekabel am Parkplatz."), DayButton(false)}),
      Row(S::activateWallbox2, {SpawnerOn(StorySpawner::ChargingStation), STORY_CALL(ResetEnergySimulation)}),
      Row(S::calculation3_1, {Queue(L::CarOnTheCable), Queue(L::ThirdQuestion), Narrate(), Task(" ----- ")}),
      Row(S::calculation3_2, {Notify(), Font(27), Task(kQuestions[2]), ShowTaskPage(), PageOn(P::Question3)}),
      Row(S::testWithWallbox,
          {Queue(L::ChargeWithSunPower), Narrate(), DayButton(true), Font(38),
           Task("Sorge dafür, dass das E-Auto mit der \nbenötigten Energiemenge von 10 kWh geladen wird!"),
           STORY_CALL(MarkThirdCalculationCompleted), STORY_CALL(MarkLoadingInfrastructureInstalled),
           ShowTaskPage({.menu = true}), PageOff(P::Continue3), SolarQuota(13, 9)}),
      Row(S::end, {Queue(L::Farewell), Narrate(), Task(" --- Simulation abgeschlossen --- "),
                   DayButton(false), STORY_CALL(StartEnding), STORY_CALL(ReleaseHeldObjects),
                   ShowTaskPage({.heading = false}), PageOn(P::End)}),
  };
  return table;
}

#undef STORY_CALL

// Gives one step as short text. SolarQuota(9, 5) becomes "solar quota 9 (restart at 5)", while
// SolarQuota(5) becomes "solar quota 5". Pages, lines and spawners appear as numbers, not names.
std::string StoryController::Describe(const Step& step) {
  switch (step.action) {
    case A::Queue:
      return fmt::format("queue {}", step.index);
    case A::Narrate:
      return "narrate";
    case A::Task:
      return fmt::format("task \"{}\"", step.text);
    case A::Font:
      return fmt::format("font {}", step.index);
    case A::PageOn:
      return fmt::format("page {} on", step.index);
    case A::PageOff:
      return fmt::format("page {} off", step.index);
    case A::Label:
      return "label";
    case A::SpawnerOn:
      return fmt::format("spawner {} on", step.index);
    case A::DayButtonOn:
      return "day button on";
    case A::DayButtonOff:
      return "day button off";
    case A::Notify:
      return "notify";
    case A::SolarQuota:
      return step.restartAt < 0 ? fmt::format("solar quota {}", step.index)
                                : fmt::format("solar quota {} (restart at {})", step.index, step.restartAt);
    case A::PageButton:
      return fmt::format("page {} child {} button on", step.index, step.child);
    case A::Call:
      return fmt::format("call {}", step.text);
  }
  // Reached only if the action holds a value outside the cases above.
  return "?";
}

// --- start and frame

void StoryController::OnStart() {
  interaction::HoloWatch::enableWatch = true;
  // Zero means that no figure was chosen in the tutorial. It is replaced before ChooseGuide runs,
  // because that method and QueueLine know only the values 1 and 2.
  if (Tutorial::voiceIndex == 0) Tutorial::voiceIndex = 1;
  newAvatarPosition = avatarStartPosition;
  TakeAvatarAndCamera();
  ChooseGuide();
  StartRoutine(FixAvatarPosition());
  // No time to go black and one second to clear, so the scene opens out of black.
  RequestCameraFade(0.0f, 1.0f);
  constexpr size_t kSolar = Index(StorySpawner::SolarPanels);
  // The size is tested before the access, so a short list ends in the report below and not in a
  // read past its end.
  engine::SceneObject* solar = componentSpawners.size() > kSolar ? componentSpawners[kSolar].Get() : nullptr;
  spawnerComponentSolar = solar != nullptr ? solar->Get<interaction::ComponentSpawnerLimited>() : nullptr;
  if (spawnerComponentSolar.Missing())
    ReportMissing(fmt::format("componentSpawners[{}] (solar spawner)", kSolar));
  // Comes last, because entering a state runs its steps at once and these rely on the references
  // resolved above.
  SwitchStates("introduction");
}

// Switches on the figure that matches voiceIndex and takes the sphere from one of its children.
// The sphere then supplies the audio source and the animator. If no figure matches or the figure
// is missing, taviSphere keeps the value it had.
void StoryController::ChooseGuide() {
  const engine::Handle<engine::SceneObject>* figure = nullptr;
  if (Tutorial::voiceIndex == 1) figure = &avatarM;
  if (Tutorial::voiceIndex == 2) figure = &avatarW;
  if (figure != nullptr) {
    if (engine::SceneObject* f = figure->Get()) {
      f->SetActive(true);
      taviSphere = f->child(kGuideSphereChild);
    } else {
      ReportMissing(figure == &avatarM ? "avatarM" : "avatarW");
    }
  }
  engine::SceneObject* sphere = taviSphere.Get();
  if (sphere == nullptr) {
    ReportMissing("taviSphere");
    return;
  }
  storyAudio = sphere->Get<engine::AudioSource>();
  taviSphereAnimator = sphere->Get<engine::Animator>();
}

// Asks the active camera fade for a fade to opaque black over the first time and back over the
// second. Without a fade in the scene this is reported and the story goes on.
void StoryController::RequestCameraFade(float fadeOutTime, float fadeInTime) {
  vr::CameraFade* fade = scene().FindActive<vr::CameraFade>();
  if (fade == nullptr) {
    ReportMissing("camera fade");
    return;
  }
  vr::FadeRequest request;
  request.fadeOutTime = fadeOutTime;
  request.fadeInTime = fadeInTime;
  request.color = {0.0f, 0.0f, 0.0f, 1.0f};
  fade->Request(std::move(request));
}

void StoryController::OnFrame() {
  // Tried again on each frame until avatarReset is set, so the reset need not succeed at the
  // start.
  if (!avatarReset) ResetAvatar();
  for (const Poll& poll : kPolls) {
    // The flag is read first, so a poll that has fired no longer evaluates its condition. It is
    // set before the action runs, which keeps each poll to one firing. Several polls may fire in
    // the same frame, in table order.
    if (this->*poll.flag || !poll.condition(*this)) continue;
    this->*poll.flag = true;
    (this->*poll.action)();
  }
  AdjustAvatarFromSticks({vr::HandSide::Left});
  if (engine::SceneObject* s = Need(subtitles, "subtitles")) LookAtRotation(*s);
  if (engine::SceneObject* p = Need(chargeIndexPercent, "chargeIndexPercent")) LookAtRotation(*p);
}

// --- polls

const StoryController::Poll StoryController::kPolls[kPollCount] = {
    {&StoryController::solarPanelsPlaced,
     [](const StoryController& s) {
       const energy::EnergyManagement* em = s.Need(s._energyManagement, "_energyManagement");
       // Five is also the quota that the placeSolar1 row sets, so the state follows when all
       // allowed panels are on the roof. The comparison is exact; if one number changes, the other
       // must follow.
       return em != nullptr && em->placedModules == 5.0f;
     },
     &StoryController::PanelsPlaced},
    {&StoryController::wechselrichterInstalled,
     [](const StoryController&) { return energy::LineController::wechselrichterPlaced; },
     &StoryController::InverterPlaced},
    {&StoryController::speicherInstalled,
     [](const StoryController&) { return energy::LineController::speicherPlaced; },
     &StoryController::BatteryStorePlaced},
    {&StoryController::ladesaeulePlaced,
     [](const StoryController&) { return energy::LineController::loadingPolePlaced; },
     &StoryController::ChargingStationPlaced},
    {&StoryController::ladekabelPlaced,
     [](const StoryController&) { return energy::LineController::loadingCablePlaced; },
     &StoryController::ChargingCablePlaced},
};

void StoryController::PanelsPlaced() { SwitchStates("activateDaytimeCycleOption"); }
// Besides entering the state, this marks the panels as connected. The day button is switched on by
// the row wechselrichterPlaced.
void StoryController::InverterPlaced() {
  SwitchStates("wechselrichterPlaced");
  solarPanelsConnected = true;
}
void StoryController::BatteryStorePlaced() { SwitchStates("calculation2_1"); }
// Enters no state. It only makes the cable available, and calculation3_1 follows once the cable is
// placed too.
void StoryController::ChargingStationPlaced() { SwitchOnSpawner(Index(StorySpawner::ChargingCable)); }
void StoryController::ChargingCablePlaced() { SwitchStates("calculation3_1"); }

// --- requests

void StoryController::SwitchStates(std::string stateName) {
  // With no text on display the state is entered at once, inside this call. Otherwise it is
  // entered later by a routine, so a caller must not count on the new state being active on
  // return.
  if (!showTextSequenceActive) {
    ParseStateName(stateName);
    return;
  }
  // Every routine of this script ends here, an interrupt still waiting included: of two requests within
  // its wait only the later one is entered.
  StopAllRoutines();
  // The name is moved into the lambda because the routine runs after this call has returned and
  // its parameter is gone. It is started after StopAllRoutines, which would otherwise end it as
  // well.
  StartRoutine(InterruptPreviousState([this, name = std::move(stateName)] { ParseStateName(name); }));
}

void StoryController::ParseStateName(const std::string& stateName) { EnterState(ParseGameState(stateName)); }

void StoryController::EnterState(GameStates state) {
  const int value = static_cast<int>(state);
  // Values outside the enum range are dropped here without a log line, before they can be used as
  // an index.
  if (value < 0 || value >= kGameStateCount) return;
  const std::vector<StateRow>& table = StateTable();
  // Compares the number of rows only, not their order. It disappears in builds with NDEBUG, so a
  // new state and its row have to be added together.
  assert(table.size() == static_cast<size_t>(kGameStateCount) && "every state needs its row in StateTable");
  log().Info(fmt::format("STATE: {}", GameStateName(state)));
  for (const Step& step : table[static_cast<size_t>(value)].steps) RunStep(step);
}

void StoryController::RunStep(const Step& step) {
  switch (step.action) {
    case A::Queue:
      QueueLine(static_cast<size_t>(step.index));
      return;
    case A::Narrate:
      StartNarration();
      return;
    case A::Task:
      SetTask(step.text);
      return;
    case A::Font:
      SetFont(step.index);
      return;
    case A::PageOn:
      SetPage(step.index, true);
      return;
    case A::PageOff:
      SetPage(step.index, false);
      return;
    case A::Label:
      if (engine::TextLabel* l = label.Get())
        l->text = kTaskLabel;
      else
        ReportMissing("label");
      return;
    case A::SpawnerOn:
      SwitchOnSpawner(static_cast<size_t>(step.index));
      return;
    case A::DayButtonOn:
      SetDayButton(true);
      return;
    case A::DayButtonOff:
      SetDayButton(false);
      return;
    case A::Notify:
      Notification();
      return;
    case A::SolarQuota:
      SetSolarQuota(step.index, step.restartAt);
      return;
    case A::PageButton: {
      const auto page = static_cast<size_t>(step.index);
      // Each link may be missing: the page, its child or the button on that child. A null is
      // passed down the chain, so a single report covers all three.
      engine::SceneObject* o = page < watchUI.size() ? watchUI[page].Get() : nullptr;
      engine::SceneObject* c = o != nullptr ? o->child(static_cast<size_t>(step.child)) : nullptr;
      engine::UIButton* b = c != nullptr ? c->Get<engine::UIButton>() : nullptr;
      if (b != nullptr)
        b->interactable = true;
      else
        ReportMissing(fmt::format("watchUI[{}] child {} UI button", step.index, step.child));
      return;
    }
    case A::Call:
      (this->*step.call)();
      return;
  }
}

// --- steps

void StoryController::QueueLine(size_t index) {
  // An index past the end queues nothing. A line that lacks its text or recording is still queued
  // after the reports below.
  if (index >= avatarLines.size()) {
    ReportMissing(fmt::format("avatarLines[{}]", index));
    return;
  }
  // What the line lacks is said as it is queued, where its place in avatarLines is known.
  const StoryCanvasElement& line = avatarLines[index];
  if (line.text.Missing()) ReportMissing(fmt::format("avatarLines[{}].text", index));
  // Only the recording for the chosen guide is checked: audioBoy for voice 1, audioGirl for voice
  // 2. The other one may be absent without a report.
  if (Tutorial::voiceIndex == 1 && line.audioBoy == nullptr)
    ReportMissing(fmt::format("avatarLines[{}].audioBoy", index));
  if (Tutorial::voiceIndex == 2 && line.audioGirl == nullptr)
    ReportMissing(fmt::format("avatarLines[{}].audioGirl", index));
  linesToDisplay.push_back(line);
}

// One run at a time: a narration started while a run is active only appends its lines, which that run
// plays, since it reads the queue's length at every step. A second run would start again at index 0 of
// the shared queue and show lines twice, its subtitles over the first run's.
void StoryController::StartNarration() {
  // Zero stands for no run started yet. Once a run has ended, IsRunning fails and the next call
  // starts a new one. Lines therefore have to be queued before this call, or while the run is
  // still active.
  if (narrationRun_ != 0 && IsRunning(narrationRun_)) return;
  narrationRun_ = StartRoutine(ShowText());
}

void StoryController::SetPage(int index, bool active) {
  // A negative index turns into a very large number in this cast, so the single range test below
  // catches it too.
  const auto i = static_cast<size_t>(index);
  if (i >= watchUI.size() || watchUI[i].Missing()) {
    ReportMissing(fmt::format("watchUI[{}]", index));
    return;
  }
  watchUI[i]->SetActive(active);
}

void StoryController::SetObjectActive(const engine::Handle<engine::SceneObject>& object, bool active,
                                      const char* field) {
  if (engine::SceneObject* o = Need(object, field)) o->SetActive(active);
}

void StoryController::FireTrigger(const engine::Handle<engine::Animator>& animator, const char* trigger,
                                  const char* field) {
  if (engine::Animator* a = Need(animator, field)) a->SetTrigger(trigger);
}

// Looks for the animator on the object itself and not on its children. A missing object and a
// missing animator give the same report.
void StoryController::FireTriggerOn(const engine::Handle<engine::SceneObject>& object, const char* trigger,
                                    const char* field) {
  engine::SceneObject* o = object.Get();
  engine::Animator* a = o != nullptr ? o->Get<engine::Animator>() : nullptr;
  if (a != nullptr)
    a->SetTrigger(trigger);
  else
    ReportMissing(fmt::format("{} animator", field));
}

void StoryController::SetTask(const char* text) {
  if (engine::TextLabel* t = Need(objectiveText, "objectiveText")) t->text = text;
}

void StoryController::SetFont(int size) {
  if (engine::TextLabel* t = Need(objectiveText, "objectiveText")) t->fontSize = static_cast<float>(size);
}

// Controls whether the player can start a simulated day. The rows lock the button for questions
// and free it again when a test run is wanted.
void StoryController::SetDayButton(bool interactable) {
  energy::DaytimeCycle* cycle = _daytimeCycle.Get();
  interaction::VRButton* button = cycle != nullptr ? cycle->startCycle.Get() : nullptr;
  if (button != nullptr)
    button->interactable = interactable;
  else
    ReportMissing("_daytimeCycle.startCycle");
}

void StoryController::SwitchOnSpawner(size_t index) {
  if (index >= componentSpawners.size() || componentSpawners[index].Missing()) {
    ReportMissing(fmt::format("componentSpawners[{}]", index));
    return;
  }
  componentSpawners[index]->SetActive(true);
}

// The limit rises from 5 to 9 and then to 13. For SolarQuota(9, 5), five entries with no waiting
// copy mean the spawner has stopped at the old limit, so a new copy is animated in. With three
// entries only the limit changes.
void StoryController::SetSolarQuota(int quota, int restartAt) {
  interaction::ComponentSpawnerLimited* solar = spawnerComponentSolar.Get();
  if (solar == nullptr) {
    ReportMissing("spawnerComponentSolar");
    return;
  }
  solar->maxObjects = quota;
  // The old quota was used up: put a waiting copy out again. Four takes and the waiting copy also make
  // five entries; a restart then would put a second copy beside the waiting one.
  if (restartAt >= 0 && solar->spawnedObjects.size() == static_cast<size_t>(restartAt) &&
      solar->waitingCopy() == nullptr)
    StartRoutine(solar->AnimateSpawnIn());
}

// Frees the first panel, which the spawner may have held back while the guide was speaking, and
// clears the rule for a copy still to come.
void StoryController::MakeFirstSolarGrabbable() {
  interaction::ComponentSpawnerLimited* solar = spawnerComponentSolar.Get();
  if (solar == nullptr) {
    ReportMissing("spawnerComponentSolar");
    return;
  }
  MakeFirstGrabbable(solar->spawnedObjects, "spawnerComponentSolar");
  solar->firstSpawnedNotGrabbable = false;
}

void StoryController::MakeFirstInverterGrabbable() {
  constexpr size_t kInverter = Index(StorySpawner::Inverter);
  engine::SceneObject* o =
      componentSpawners.size() > kInverter ? componentSpawners[kInverter].Get() : nullptr;
  interaction::ComponentSpawner* inverter = o != nullptr ? o->Get<interaction::ComponentSpawner>() : nullptr;
  // Kept in a variable because its c_str() is passed on below and must stay valid during that
  // call.
  const std::string entry = fmt::format("componentSpawners[{}]", kInverter);
  if (inverter == nullptr) {
    ReportMissing(entry + " (inverter spawner)");
    return;
  }
  MakeFirstGrabbable(inverter->spawnedObjects, entry.c_str());
  // As for the panels: entered before the first copy exists, that copy comes grabbable.
  inverter->firstSpawnedNotGrabbable = false;
}

void StoryController::MakeFirstGrabbable(const std::vector<engine::Handle<vr::Grabbable>>& copies,
                                         const char* spawner) {
  // An empty list is reported through ReportOnce, not as a missing reference, since the spawner
  // may simply not have made a copy yet.
  if (copies.empty())
    ReportOnce(fmt::format("{}.spawnedObjects is empty", spawner));
  else if (vr::Grabbable* first = copies.front().Get())
    first->grabbable = true;
  else
    ReportMissing(fmt::format("{}.spawnedObjects[0]", spawner));
}

void StoryController::SetTimeBeforeLines() { timeBeforeLines = kIntroductionTimeBeforeLines; }

void StoryController::ShowEnergyDisplays() {
  SetObjectActive(energyDisplayComponents, true, "energyDisplayComponents");
  FireTriggerOn(energyDisplayComponents, "ScaleUp", "energyDisplayComponents");
}

void StoryController::ShowClock() {
  SetObjectActive(clock, true, "clock");
  FireTriggerOn(clock, "FadeIn", "clock");
}

void StoryController::StartPulsating() {
  FireTrigger(wirtschaftsraumPulsator, "StartPulsating", "wirtschaftsraumPulsator");
}

void StoryController::StartBatteryOpening() { StartRoutine(OpenUpChargeBattery()); }
// Until this flag is set by the testWithSpeicher row, BatteryChargeObjective ignores the charge.
// The next method does the same for WallboxObjective.
void StoryController::MarkSecondCalculationCompleted() { secondCalculationCompleted = true; }
void StoryController::MarkThirdCalculationCompleted() { thirdCalculationCompleted = true; }
void StoryController::MarkLoadingInfrastructureInstalled() { loadingInfrastructureInstalled = true; }

// Runs in the activateWallbox2 row, before the car is charged, so the last task starts from a
// reset simulation.
void StoryController::ResetEnergySimulation() {
  if (energy::EnergyManagement* em = Need(_energyManagement, "_energyManagement")) em->ResetSimulation();
}

}  // namespace story
