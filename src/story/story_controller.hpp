#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "energy/story_flags.hpp"
#include "engine/animator.hpp"
#include "engine/audio.hpp"
#include "engine/handle.hpp"
#include "engine/inline_list.hpp"
#include "engine/presentation.hpp"
#include "engine/routine.hpp"
#include "engine/scene_object.hpp"
#include "story/avatar_placement.hpp"
#include "story/game_states.hpp"
#include "story/story_canvas_element.hpp"
#include "story/story_names.hpp"

namespace energy {
class DaytimeCycle;
class EnergyManagement;
}  // namespace energy
namespace vr {
class Grabbable;
}  // namespace vr
namespace interaction {
class ComponentSpawnerLimited;
class HoloWatch;
class RotateSelf;
}  // namespace interaction

namespace story {

// Leads the player through the story scene: each state runs its row of entry actions (lines narrated,
// task text and watch pages, spawners switched on, the day button), states are requested by name, a request
// during a narration first winds it down. It also carries the quiz feedback, the objective checks, the watch
// notice, the car-drive ending and the reset of the whole run. The three story flags it sets are the
// process-wide values of StoryFlags (StoryController::chargeBatteryActive names the same value).
class StoryController final : public AvatarPlacement, public energy::StoryFlags {
 public:
  // --- the state table: one row of steps per state, run in order by EnterState
  enum class Action {
    Queue,         // append line `index` (a StoryLine) to the narration queue
    Narrate,       // start a narration run
    Task,          // objectiveText = text
    Font,          // objectiveText's font size = index
    PageOn,        // activate watch page `index` (a WatchPage)
    PageOff,       // deactivate watch page `index`
    Label,         // label = "AUFGABE:"
    SpawnerOn,     // activate component spawner `index` (a StorySpawner)
    DayButtonOn,   // the day cycle's start button interactable
    DayButtonOff,  // and not
    Notify,        // the watch notice
    SolarQuota,    // the solar quota = index; restart its spawn-in when `restartAt` copies were all taken
    PageButton,    // the UI button on child `child` of watch page `index` interactable
    Call,          // a named operation of the controller
  };
  struct Step {
    Action action = Action::Call;
    int index = 0;
    const char* text = nullptr;  // the task text, or the name of the called operation
    void (StoryController::*call)() = nullptr;
    int restartAt = -1;
    int child = 0;
  };
  struct StateRow {
    GameStates state = GameStates::introduction;
    std::vector<Step> steps;
  };
  // The rows in state order; a state without steps has an empty row. Lines, pages and spawners are named
  // in story_names.hpp.
  static const std::vector<StateRow>& StateTable();
  // "queue 0", "task \"...\"", "page 7 on", "solar quota 9 (restart at 5)", "call ShowChargeDisplays" ...
  static std::string Describe(const Step& step);

  static constexpr const char* kTaskLabel = "AUFGABE:";
  static constexpr double kInterruptSeconds = 0.35;
  static constexpr double kShowLineSeconds = 0.3;
  static constexpr double kHideLineSeconds = 0.35;
  static constexpr double kNoClipSeconds = 5.0;
  static constexpr double kBatteryOpenSeconds = 0.35;
  static constexpr double kButtonCooldownSeconds = 0.2;
  static constexpr float kIntroductionTimeBeforeLines = 1.2f;
  static constexpr float kWallboxObjectiveKWh = 10.0f;
  static constexpr int kStartScene = 0;

  // The three questions, in quiz order.
  static const char* const kQuestions[3];
  // The feedback of answers 1 to 9 (index 0 is answer 1): right or wrong, and the text after the colour.
  struct Answer {
    bool right = false;
    const char* feedback = "";
  };
  static const Answer kAnswers[9];
  // The text objectiveText shows for an answer: coloured feedback, or empty outside 1 to 9.
  static std::string AnswerText(int answerIndex);

  StoryController() : AvatarPlacement("StoryController") {}

  // --- scene values
  engine::Handle<energy::DaytimeCycle> _daytimeCycle;
  engine::Handle<energy::EnergyManagement> _energyManagement;
  engine::Handle<interaction::HoloWatch> _holoWatch;
  engine::Handle<engine::AudioSource> _holoWatchAudio;
  engine::Handle<engine::SceneObject> subtitles;
  engine::Handle<engine::Animator> subtitleBackground;  // triggers "Activate", "Deactivate"
  engine::Handle<engine::TextLabel> objectiveText;      // rich text: task, questions, feedback
  engine::Handle<engine::SceneObject> avatarM;          // boy figure; child 3 its guide sphere
  engine::Handle<engine::SceneObject> avatarW;          // girl figure; child 3 its guide sphere
  engine::Handle<engine::SceneObject> avatarPosition;   // read by nothing
  engine::Handle<engine::SceneObject> energyDisplayComponents;
  engine::Handle<engine::SceneObject> chargeBattery;
  engine::Handle<engine::SceneObject> clock;
  engine::Handle<engine::Animator> wirtschaftsraumPulsator;
  engine::Handle<engine::TextLabel> label;
  engine::Handle<engine::SceneObject> car;
  engine::Handle<engine::SceneObject> loadingCable;
  engine::Handle<engine::SceneObject> chargeIndexPercent;
  engine::Handle<engine::SceneObject> chargeIndexkWh;
  float timeBeforeLines = 0.0f;                 // seconds before the first line of a narration run
  float timeBetweenLines = 0.0f;                // seconds between two lines
  std::vector<StoryCanvasElement> avatarLines;  // by StoryLine
  std::vector<engine::Handle<engine::SceneObject>> watchUI;            // by WatchPage
  std::vector<engine::Handle<engine::SceneObject>> componentSpawners;  // by StorySpawner
  engine::Handle<engine::SceneObject> taviSphere;  // replaced at start by the chosen figure's sphere

  // --- run-time values, public for the scene's tests to read
  std::vector<StoryCanvasElement> linesToDisplay;         // the narration queue
  std::optional<StoryCanvasElement> _storyCanvasElement;  // the line shown last
  std::optional<std::string> currentState;                // state name of that line
  engine::Handle<interaction::ComponentSpawnerLimited> spawnerComponentSolar;
  engine::Handle<engine::AudioSource> storyAudio;
  engine::Handle<engine::SceneObject> activeCanvas;
  engine::Handle<engine::Animator> taviSphereAnimator;
  bool isTaviTalking = false;
  bool showTextSequenceActive = false;
  bool solarPanelsPlaced = false;
  bool wechselrichterInstalled = false;
  bool daytimeCycleActive = false;
  bool testedWithWechselrichter = false;
  bool speicherInstalled = false;
  bool secondCalculationCompleted = false;
  bool speicherObjectiveReached = false;
  bool ladesaeulePlaced = false;
  bool ladekabelPlaced = false;
  bool thirdCalculationCompleted = false;
  bool wallboxObjectiveReached = false;

  // --- states
  // Requests a state by name; during a narration it is entered once the narration is wound down.
  void SwitchStates(std::string stateName);
  // Runs the entry actions of `state` at once; a value that is no state does nothing.
  void EnterState(GameStates state);

  // --- narration: a new run over the queue, not started (the caller starts it on this script; the
  // story's own narrations start one only while none is active)
  engine::Routine ShowText();

  // --- quiz, objectives, watch pages (bound by the scene)
  void EvaluateAnswer(int answerIndex);
  void ActivateDaytimeCycle();
  void TestedWithWechselrichter();
  void BatteryChargeObjective();
  void WallboxObjective();
  void ObjectiveFailed();
  void SaveCurrentActiveCanvas(engine::Handle<engine::SceneObject> canvas);
  void BackToActiveCanvas();
  void ButtonActivationCooldown(engine::Handle<engine::UIButton> button);

  // --- ending and reset
  void ResetApplication();
  engine::Routine ResetRoutine();

 protected:
  // See the lifecycle block in engine/script.hpp.
  void OnStart() override;
  void OnFrame() override;

 private:
  struct Poll {
    bool StoryController::*flag;
    bool (*condition)(const StoryController&);
    void (StoryController::*action)();
  };
  static constexpr size_t kPollCount = 5;
  static const Poll kPolls[kPollCount];

  // --- states
  void ParseStateName(const std::string& stateName);
  void RunStep(const Step& step);
  void ChooseGuide();
  void RequestCameraFade(float fadeOutTime, float fadeInTime);
  void QueueLine(size_t index);
  void StartNarration();
  void SetPage(int index, bool active);
  void SetObjectActive(const engine::Handle<engine::SceneObject>& object, bool active, const char* field);
  void FireTrigger(const engine::Handle<engine::Animator>& animator, const char* trigger, const char* field);
  void FireTriggerOn(const engine::Handle<engine::SceneObject>& object, const char* trigger,
                     const char* field);
  void SetTask(const char* text);
  void SetFont(int size);
  void SetDayButton(bool interactable);
  void SwitchOnSpawner(size_t index);
  void SetSolarQuota(int quota, int restartAt);
  void MakeFirstSolarGrabbable();
  void MakeFirstInverterGrabbable();
  // Sets the grabbable flag of a spawner's first copy; an empty list writes one error line.
  void MakeFirstGrabbable(const std::vector<engine::Handle<vr::Grabbable>>& copies, const char* spawner);
  void SetTimeBeforeLines();
  void ShowEnergyDisplays();
  void ShowClock();
  void StartPulsating();
  void StartBatteryOpening();
  void MarkSecondCalculationCompleted();
  void MarkThirdCalculationCompleted();
  void MarkLoadingInfrastructureInstalled();
  void ResetEnergySimulation();
  void StartEnding();
  void ReleaseHeldObjects();
  // Polls' actions.
  void PanelsPlaced();
  void InverterPlaced();
  void BatteryStorePlaced();
  void ChargingStationPlaced();
  void ChargingCablePlaced();

  // --- narration
  engine::RoutineId narrationRun_ = 0;  // the narration run started last
  engine::Routine TaviTalking();
  engine::Routine InterruptPreviousState(std::function<void()> onInterruptComplete);
  void SetCurrentLineShown(bool shown);
  void FireOnCurrentLine(const char* trigger);
  void ChooseClip();

  // --- quiz and objectives
  void Notification();
  engine::Routine OpenUpChargeBattery();
  engine::Routine ButtonCooldown(engine::Handle<engine::UIButton> button);

  // --- ending
  engine::Routine DriveCar();
  // The car's few wheels, held in the routines' frames.
  using Wheels = engine::InlineList<engine::Handle<interaction::RotateSelf>, 8>;
  engine::Routine WheelController(Wheels wheels, float startValue, float endValue);
  engine::Routine FadeOut(engine::Handle<engine::SceneObject> go);
  engine::Routine EndFade();
  void SetFieldOfViewToZero();
};

}  // namespace story
