/*
 * Plays a list of scene visits by carrying out timed steps through the player driver, and builds
 * the steps such lists are made of. BeforeFrame matches each new scene load with the next expected
 * visit, then takes the steps that are due and reports their outcome. The builders only store
 * closures: objects are looked up when a step runs, in the scene loaded by then. An act that
 * returns an empty string has worked; other text is the reason nothing happened.
 */
#include "app/scripted_player.hpp"

#include <cassert>
#include <glm/gtc/quaternion.hpp>

#include "engine/engine.hpp"
#include "engine/play_time.hpp"
#include "engine/presentation.hpp"
#include "interaction/grabbable_object_counter.hpp"
#include "interaction/vr_button.hpp"
#include "vr/grabbable.hpp"

namespace app {

ScriptedPlayer::ScriptedPlayer(engine::Engine& engine, std::vector<SceneVisit> run, int laps)
    : engine_(engine), driver_(engine), run_(std::move(run)), laps_(static_cast<size_t>(laps)) {
  assert(!run_.empty() && laps >= 1);
  assert((laps == 1 || run_.front().scene == run_.back().scene) && "a lap ends in the scene it began with");
}

// Laps overlap by one visit, so the last entry of run_ is used only at the very end. Three entries
// and two laps make five visits: entries 0, 1, 0, 1 and then 2. A run of one entry has one visit
// and never reaches the modulo by zero.
const SceneVisit& ScriptedPlayer::Visit(size_t i) const {
  return i + 1 < visits() ? run_[i % (run_.size() - 1)] : run_.back();
}

void ScriptedPlayer::BeforeFrame(const std::function<void(const std::string&)>& report) {
  if (!engine_.hasScene()) return;
  engine::Scene& scene = engine_.scene();
  if (engine_.sceneLoads() != sceneLoad_) {
    // An unexpected load drops the steps left in the old visit but does not advance visit_, so a
    // later load of the awaited scene picks the run up again.
    sceneLoad_ = engine_.sceneLoads();
    // A load the run does not expect (say, a reset before the story is over) leaves the player idle.
    current_ = visit_ < visits() && Visit(visit_).scene == scene.buildIndex() ? &Visit(visit_++) : nullptr;
    next_ = 0;
    if (current_ != nullptr && !current_->steps.empty()) {
      nextAtMicros_ = engine_.timeMicros() + engine::SecondsToMicros(current_->steps[0].wait);
    }
  }
  // Several steps can be taken in one frame: a step with wait 0 is due at once. Waits count from
  // the frame in which the previous step was taken, not from when it was due.
  while (current_ != nullptr && next_ < current_->steps.size() && engine_.timeMicros() >= nextAtMicros_) {
    const PlayerStep& step = current_->steps[next_];
    // The step stays next and is asked again each frame, holding back all steps after it.
    if (step.ready && !step.ready(scene)) return;
    // Counted before it acts, so a step that achieves nothing is not tried again.
    ++next_;
    const std::string nothing = step.act ? step.act(driver_, scene) : std::string();
    if (!nothing.empty()) {
      // Even a step without a description is reported when it fails.
      report(step.what.empty() ? "can do nothing: " + nothing
                               : step.what + ", but nothing happens: " + nothing);
    } else if (!step.what.empty()) {
      report(step.what);
    }
    if (next_ < current_->steps.size())
      nextAtMicros_ = engine_.timeMicros() + engine::SecondsToMicros(current_->steps[next_].wait);
  }
}

bool ScriptedPlayer::done() const {
  return visit_ >= visits() && (current_ == nullptr || next_ >= current_->steps.size());
}

namespace {

using vr::HandSide;

constexpr glm::vec3 kRightRest{0.4f, 1.0f, -0.2f};

// Why a push of this button would do nothing, or nothing when it takes the press.
std::string WhyNotPushed(const engine::SceneObject* o) {
  const auto* button = o != nullptr ? o->Get<interaction::VRButton>() : nullptr;
  if (button == nullptr) return "there is no such button";
  if (!button->IsActiveAndEnabled()) return "it is not shown";
  if (!button->interactable) return "it takes no presses";
  // Push uses the right hand, so only that hand's grip matters.
  if (interaction::GrabbableObjectCounter::grabbingRight) return "the hand holds something";
  return {};
}

}  // namespace

Steps& Append(Steps& to, Steps more) {
  for (PlayerStep& step : more) to.push_back(std::move(step));
  return to;
}

PlayerStep Do(double wait, std::string what,
              std::function<std::string(vr::PlayerDriver&, engine::Scene&)> act) {
  return {wait, std::move(what), {}, std::move(act)};
}

PlayerStep Until(std::function<bool(engine::Scene&)> ready) { return {0.0, {}, std::move(ready), {}}; }

PlayerStep MoveHand(double wait, std::string what, HandSide hand, glm::vec3 position) {
  return Do(wait, std::move(what), [hand, position](vr::PlayerDriver& p, engine::Scene&) {
    p.SetHandPosition(hand, position);
    return std::string();
  });
}

PlayerStep RightHandRests(double wait) { return MoveHand(wait, {}, HandSide::Right, kRightRest); }

// The hand goes to rest 0.1 s later even when the press did nothing.
Steps PressUI(double wait, const std::string& path, std::string what) {
  return {Do(wait, std::move(what),
             [path](vr::PlayerDriver& p, engine::Scene& s) -> std::string {
               engine::SceneObject* o = s.FindPath(path);
               engine::UIButton* button = o != nullptr ? o->Get<engine::UIButton>() : nullptr;
               if (button == nullptr) return "there is no such button";
               if (!button->IsActiveAndEnabled()) return "it is not shown";
               if (!button->interactable) return "it takes no presses";
               p.PressUI(HandSide::Right, *button);
               return {};
             }),
          RightHandRests(0.1)};
}

// With the rest and the pause, the step after a push comes at least 0.5 s after the touch.
Steps Push(double wait, const std::string& name, std::string what) {
  return {Do(wait, std::move(what),
             [name](vr::PlayerDriver& p, engine::Scene& s) {
               engine::SceneObject* button = s.Find(name);
               std::string nothing = WhyNotPushed(button);
               if (nothing.empty()) p.Touch(HandSide::Right, *button);
               return nothing;
             }),
          RightHandRests(0.1), Do(0.4, {}, {})};  // the button's rest before the next press
}

// Taking, moving and letting go are separate steps 0.1 s apart, so the engine steps between them.
// The later ones do not depend on the first: after a failed grab the hand still travels, opens and
// rests.
Steps Carry(double wait, std::function<vr::Grabbable*(engine::Scene&)> find, const std::string& to,
            std::string what) {
  return {Do(wait, std::move(what),
             [find](vr::PlayerDriver& p, engine::Scene& s) -> std::string {
               vr::Grabbable* g = find(s);
               if (g == nullptr) return "there is nothing to take";
               if (!g->grabbable || !g->IsActiveAndEnabled()) return "it cannot be taken";
               p.Grab(HandSide::Right, *g);
               return {};
             }),
          Do(0.1, {},
             [to](vr::PlayerDriver& p, engine::Scene& s) -> std::string {
               engine::SceneObject* target = s.FindPath(to);
               if (target == nullptr) return "there is no " + to;
               p.SetHandPosition(HandSide::Right, target->position());
               return {};
             }),
          Do(0.1, {},
             [](vr::PlayerDriver& p, engine::Scene&) {
               p.LetGo(HandSide::Right);
               return std::string();
             }),
          RightHandRests(0.1)};
}

Steps TurnAtTheWrist(double wait, const std::string& name, float degrees, int frames, std::string what) {
  Steps steps = {Do(wait, std::move(what), [name](vr::PlayerDriver& p, engine::Scene& s) -> std::string {
    vr::Grabbable* g = Named(s, name);
    if (g == nullptr) return "there is nothing to take";
    if (!g->grabbable || !g->IsActiveAndEnabled()) return "it cannot be taken";
    p.Grab(HandSide::Right, *g);
    return {};
  })};
  const auto turn = [](float by) {
    return [by](vr::PlayerDriver& p, engine::Scene&) {
      p.TurnHand(HandSide::Right, glm::angleAxis(glm::radians(by), glm::vec3(0, 1, 0)));
      return std::string();
    };
  };
  // `frames` must be at least 1. For 90 degrees in 3 frames each turn is 30 degrees, the first 0.1
  // s after the grab.
  const float each = degrees / static_cast<float>(frames);
  for (int i = 0; i < frames; ++i) steps.push_back(Do(i == 0 ? 0.1 : kNextFrame, {}, turn(each)));
  // Let go in the frame after the last turn: the handle was still turning when the hand opened.
  steps.push_back(Do(kNextFrame, {}, [](vr::PlayerDriver& p, engine::Scene&) {
    p.LetGo(HandSide::Right);
    return std::string();
  }));
  steps.push_back(RightHandRests(0.1));
  // Undoes the whole turn in one step, and only after LetGo, when the hand no longer holds the
  // object.
  steps.push_back(Do(kNextFrame, {}, turn(-degrees)));
  return steps;
}

vr::Grabbable* Named(engine::Scene& scene, const std::string& name) {
  engine::SceneObject* o = scene.Find(name);
  return o != nullptr ? o->Get<vr::Grabbable>() : nullptr;
}

}  // namespace app
