#include "app/scripted_player.hpp"

#include <cassert>

#include "engine/engine.hpp"
#include "engine/play_time.hpp"
#include "engine/presentation.hpp"
#include "interaction/component_spawner.hpp"
#include "interaction/component_spawner_limited.hpp"
#include "story/story_controller.hpp"
#include "vr/grabbable.hpp"

namespace app {

ScriptedPlayer::ScriptedPlayer(engine::Engine& engine, std::vector<SceneVisit> run, int laps)
    : engine_(engine), driver_(engine), run_(std::move(run)), laps_(static_cast<size_t>(laps)) {
  assert(!run_.empty() && laps >= 1);
  assert((laps == 1 || run_.front().scene == run_.back().scene) && "a lap ends in the scene it began with");
}

const SceneVisit& ScriptedPlayer::Visit(size_t i) const {
  return i + 1 < visits() ? run_[i % (run_.size() - 1)] : run_.back();
}

void ScriptedPlayer::BeforeFrame(const std::function<void(const std::string&)>& report) {
  if (!engine_.hasScene()) return;
  engine::Scene& scene = engine_.scene();
  if (engine_.sceneLoads() != sceneLoad_) {
    sceneLoad_ = engine_.sceneLoads();
    // A load the run does not expect (say, a reset before the story is over) leaves the player idle.
    current_ = visit_ < visits() && Visit(visit_).scene == scene.buildIndex() ? &Visit(visit_++) : nullptr;
    next_ = 0;
    if (current_ != nullptr && !current_->steps.empty()) {
      nextAtMicros_ = engine_.timeMicros() + engine::SecondsToMicros(current_->steps[0].wait);
    }
  }
  while (current_ != nullptr && next_ < current_->steps.size() && engine_.timeMicros() >= nextAtMicros_) {
    const PlayerStep& step = current_->steps[next_];
    if (step.ready && !step.ready(scene)) return;
    ++next_;
    const bool acted = !step.act || step.act(driver_, scene);
    if (!step.what.empty()) report(acted ? step.what : step.what + " (not possible here)");
    if (next_ < current_->steps.size())
      nextAtMicros_ = engine_.timeMicros() + engine::SecondsToMicros(current_->steps[next_].wait);
  }
}

bool ScriptedPlayer::done() const {
  return visit_ >= visits() && (current_ == nullptr || next_ >= current_->steps.size());
}

namespace {

using vr::HandSide;
using Steps = std::vector<PlayerStep>;

constexpr glm::vec3 kRightRest{0.4f, 1.0f, -0.2f};
constexpr glm::vec3 kWristInView{-0.1f, 1.4f, 0.4f};
const std::string kPages = "Avatar/LeftHand/Watch/WatchCanvas/Pages/Page ";

PlayerStep Do(double wait, std::string what, std::function<bool(vr::PlayerDriver&, engine::Scene&)> act) {
  return {wait, std::move(what), {}, std::move(act)};
}
// Waits, doing nothing, until `ready` holds.
PlayerStep Until(std::function<bool(engine::Scene&)> ready) { return {0.0, {}, std::move(ready), {}}; }

PlayerStep MoveHand(double wait, std::string what, HandSide hand, glm::vec3 position) {
  return Do(wait, std::move(what), [hand, position](vr::PlayerDriver& p, engine::Scene&) {
    p.SetHandPosition(hand, position);
    return true;
  });
}
PlayerStep RightHandRests(double wait) { return MoveHand(wait, {}, HandSide::Right, kRightRest); }

void Append(Steps& to, Steps more) {
  for (PlayerStep& step : more) to.push_back(std::move(step));
}

// The right finger tip presses a UI button (a panel's or a watch page's).
Steps PressUI(double wait, const std::string& path, std::string what) {
  return {Do(wait, std::move(what),
             [path](vr::PlayerDriver& p, engine::Scene& s) {
               engine::SceneObject* o = s.FindPath(path);
               engine::UIButton* button = o != nullptr ? o->Get<engine::UIButton>() : nullptr;
               if (button == nullptr || !o->activeInHierarchy()) return false;
               p.PressUI(HandSide::Right, *button);
               return true;
             }),
          RightHandRests(0.1)};
}

// The right finger tip pushes a push button and rests.
Steps Push(double wait, const std::string& name, std::string what) {
  return {Do(wait, std::move(what),
             [name](vr::PlayerDriver& p, engine::Scene& s) {
               engine::SceneObject* button = s.Find(name);
               if (button == nullptr) return false;
               p.Touch(HandSide::Right, *button);
               return true;
             }),
          RightHandRests(0.1), Do(0.4, {}, {})};  // the button's rest before the next press
}

// The right hand takes an object and lets go of it at an anchor (or any spot with a name).
Steps Carry(double wait, std::function<vr::Grabbable*(engine::Scene&)> find, const std::string& to,
            std::string what) {
  return {Do(wait, std::move(what),
             [find](vr::PlayerDriver& p, engine::Scene& s) {
               vr::Grabbable* g = find(s);
               if (g == nullptr) return false;
               p.Grab(HandSide::Right, *g);
               return true;
             }),
          Do(0.1, {},
             [to](vr::PlayerDriver& p, engine::Scene& s) {
               engine::SceneObject* target = s.FindPath(to);
               if (target == nullptr) return false;
               p.SetHandPosition(HandSide::Right, target->position());
               return true;
             }),
          Do(0.1, {},
             [](vr::PlayerDriver& p, engine::Scene&) {
               p.LetGo(HandSide::Right);
               return true;
             }),
          RightHandRests(0.1)};
}

vr::Grabbable* Named(engine::Scene& s, const char* name) {
  engine::SceneObject* o = s.Find(name);
  return o != nullptr ? o->Get<vr::Grabbable>() : nullptr;
}

Steps Tutorial() {
  Steps steps = PressUI(1.0, "Tutorial Panel/Weiter", "presses \"Weiter\" on the panel");
  Append(steps, Carry(
                    1.5, [](engine::Scene& s) { return Named(s, "Boy"); }, "Avatar Anchor",
                    "carries the boy to the avatar anchor"));
  steps.push_back(MoveHand(2.0, "raises the left wrist into view", HandSide::Left, {-0.05f, 1.35f, 0.45f}));
  Append(steps, Push(0.5, "WatchButton", "presses the watch's button"));
  Append(steps, PressUI(3.0, "Tutorial Panel/Start", "presses \"Start\" on the panel"));
  return steps;
}

// --- the story, as far as the player sees it: narration ends, buttons show, a day's goal is reached

story::StoryController* Story(engine::Scene& s) {
  engine::SceneObject* o = s.Find("Story");
  return o != nullptr ? o->Get<story::StoryController>() : nullptr;
}
PlayerStep NarrationEnds() {
  return Until([](engine::Scene& s) {
    const story::StoryController* story = Story(s);
    return story == nullptr || !story->showTextSequenceActive;
  });
}
PlayerStep Reached(bool story::StoryController::*goal) {
  return Until([goal](engine::Scene& s) {
    const story::StoryController* story = Story(s);
    return story == nullptr || story->*goal;
  });
}

template <class Spawner>
vr::Grabbable* WaitingCopy(engine::Scene& s, const std::string& component) {
  engine::SceneObject* o = s.FindPath("Workbench/Spawner " + component);
  Spawner* spawner = o != nullptr ? o->Get<Spawner>() : nullptr;
  return spawner != nullptr ? spawner->waitingCopy() : nullptr;
}
Steps Place(const std::string& component, const std::string& anchor, std::string what) {
  Steps steps = {Until([component](engine::Scene& s) {
    vr::Grabbable* g = WaitingCopy<interaction::ComponentSpawnerLimited>(s, component);
    return g == nullptr || g->grabbable;
  })};
  Append(steps, Carry(
                    0.3,
                    [component](engine::Scene& s) {
                      return WaitingCopy<interaction::ComponentSpawnerLimited>(s, component);
                    },
                    "House/" + anchor, std::move(what)));
  return steps;
}
Steps PlacePanels(std::initializer_list<const char*> anchors) {
  Steps steps;
  for (const char* a : anchors) {
    Append(steps,
           Place("SolarPanel", std::string("Roof/Anchor ") + a, std::string("puts a solar panel on ") + a));
  }
  return steps;
}
Steps Answer(const std::string& page, const char* answer, const std::string& nextPage) {
  Steps steps = PressUI(1.0, kPages + page + "/" + answer, std::string("answers ") + answer);
  Append(steps, PressUI(2.0, kPages + nextPage + "/Arrow", "goes on with the green arrow"));
  return steps;
}

Steps TheStory() {
  using story::StoryController;
  // The first narration begins once the avatar has settled.
  Steps steps = {Until([](engine::Scene& s) {
                   const story::StoryController* story = Story(s);
                   return story == nullptr || story->showTextSequenceActive;
                 }),
                 NarrationEnds(),
                 MoveHand(0.5, "raises the left wrist into view", HandSide::Left, kWristInView)};
  Append(steps, Push(0.1, "WatchButton", "opens the watch"));
  Append(steps, PressUI(1.0, kPages + "1/Arrow", "lets the components appear with the green arrow"));
  steps.push_back(NarrationEnds());
  Append(steps, PlacePanels({"SolarSouth 0", "SolarSouth 1", "SolarSouth 2", "SolarEast 0", "SolarWest 0"}));
  steps.push_back(NarrationEnds());
  Append(steps, Push(1.0, "StartButton", "starts the day"));
  steps.push_back(NarrationEnds());
  Append(steps, Answer("2", "B", "8"));
  steps.push_back(NarrationEnds());
  Append(steps,
         Carry(
             1.0,
             [](engine::Scene& s) { return WaitingCopy<interaction::ComponentSpawner>(s, "Wechselrichter"); },
             "House/Utility/Anchor Wechselrichter 0", "puts the inverter in the utility room"));
  steps.push_back(Reached(&StoryController::testedWithWechselrichter));
  steps.push_back(NarrationEnds());
  Append(steps, Place("Speicher", "Utility/Anchor Speicher 0", "puts the battery store in the utility room"));
  steps.push_back(NarrationEnds());
  Append(steps, Answer("3", "C", "9"));
  steps.push_back(NarrationEnds());
  Append(steps, PlacePanels({"SolarEast 1", "SolarEast 2", "SolarWest 1", "SolarWest 2"}));
  Append(steps, Push(1.0, "StopButton", "stops the day"));
  Append(steps, Push(0.5, "StartButton", "starts a new day"));
  steps.push_back(Reached(&StoryController::speicherObjectiveReached));
  steps.push_back(NarrationEnds());
  Append(steps, Place("Ladestation", "Utility/Anchor Ladestation 0",
                      "puts the charging station in the utility room"));
  Append(steps, Carry(
                    1.0,
                    [](engine::Scene& s) {
                      return WaitingCopy<interaction::ComponentSpawnerLimited>(s, "LoadingCable");
                    },
                    "Car/Anchor LoadingCable 0", "plugs the charging cable into the car"));
  steps.push_back(NarrationEnds());
  Append(steps, Answer("4", "C", "10"));
  steps.push_back(NarrationEnds());
  Append(steps, PlacePanels({"SolarNorth 0", "SolarNorth 1", "SolarNorth 2"}));
  Append(steps, Push(1.0, "StopButton", "stops the day"));
  Append(steps, Push(0.5, "StartButton", "starts a new day"));
  steps.push_back(Reached(&StoryController::wallboxObjectiveReached));
  steps.push_back(Do(1.0, "watches the car drive off", {}));
  return steps;
}

}  // namespace

std::vector<SceneVisit> TheRun() { return {{0, Tutorial()}, {1, TheStory()}, {0, {}}}; }

}  // namespace app
