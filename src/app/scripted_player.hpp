#pragma once

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "vr/player_driver.hpp"

namespace vr {
class Grabbable;
}

namespace app {

// One thing the player does: `wait` seconds after the step before it (or after the scene's load), and then
// as soon as `ready` holds (what the player waits to see: a narration ending, a button showing).
struct PlayerStep {
  double wait = 0.0;
  std::string what;  // for the transcript; empty for a step nobody would mention
  std::function<bool(engine::Scene&)> ready;
  // Acts through the player driver. Returns why nothing happens (a button that takes no presses, a page not
  // shown, nothing there to take), or nothing when the player could act.
  std::function<std::string(vr::PlayerDriver&, engine::Scene&)> act;
};
using Steps = std::vector<PlayerStep>;

// The steps the player takes in one visit of a scene.
struct SceneVisit {
  int scene = 0;
  Steps steps;
};

// Plays a run of scene visits, each from the moment its scene loads, through the player driver only; `laps`
// times over, when the run ends in the scene it began with: then the run's last visit (the scene its end
// loads) is the next lap's first one, and only the last lap ends with it.
class ScriptedPlayer {
 public:
  ScriptedPlayer(engine::Engine& engine, std::vector<SceneVisit> run, int laps = 1);

  // Before a frame: notices a newly loaded scene and carries out the steps that are due. Each step taken is
  // reported to `report`; a step that does nothing is reported with why, never as done.
  void BeforeFrame(const std::function<void(const std::string&)>& report);
  // Every visit of the run has been made and its steps are done.
  bool done() const;
  // The driver the run acts through; another player may act through it too.
  vr::PlayerDriver& driver() { return driver_; }

 private:
  engine::Engine& engine_;
  vr::PlayerDriver driver_;
  const SceneVisit& Visit(size_t i) const;
  size_t visits() const { return laps_ * (run_.size() - 1) + 1; }

  std::vector<SceneVisit> run_;
  size_t laps_ = 1;
  size_t visit_ = 0;  // the next visit to begin, counted over all laps
  const SceneVisit* current_ = nullptr;
  std::uint64_t sceneLoad_ = 0;  // the engine's load count when the scene on display loaded
  size_t next_ = 0;
  std::int64_t nextAtMicros_ = 0;
};

// --- the steps runs are made of

// A step in the very next frame: shorter than any frame a run plays.
inline constexpr double kNextFrame = 1e-6;

Steps& Append(Steps& to, Steps more);
PlayerStep Do(double wait, std::string what,
              std::function<std::string(vr::PlayerDriver&, engine::Scene&)> act);
// Waits, doing nothing, until `ready` holds.
PlayerStep Until(std::function<bool(engine::Scene&)> ready);
PlayerStep MoveHand(double wait, std::string what, vr::HandSide hand, glm::vec3 position);
PlayerStep RightHandRests(double wait);
// The right finger tip presses a UI button (a panel's or a watch page's) and the hand rests.
Steps PressUI(double wait, const std::string& path, std::string what);
// The right finger tip pushes a push button, the hand rests, and the button rests before the next press.
Steps Push(double wait, const std::string& name, std::string what);
// The right hand takes what `find` finds and lets go of it at the object with path `to`, then rests.
Steps Carry(double wait, std::function<vr::Grabbable*(engine::Scene&)> find, const std::string& to,
            std::string what);
// The right hand takes the grabbable named `name`, turns it at the wrist by `degrees` about the vertical in
// `frames` equal turns, one a frame, lets go while it turns, rests, and turns the wrist back.
Steps TurnAtTheWrist(double wait, const std::string& name, float degrees, int frames, std::string what);
// The grabbable on the scene's object named `name`, or nullptr.
vr::Grabbable* Named(engine::Scene& scene, const std::string& name);

}  // namespace app
