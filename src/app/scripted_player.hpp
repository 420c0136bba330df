#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "vr/player_driver.hpp"

namespace app {

// One thing the player does: `wait` seconds after the step before it (or after the scene's load), and then
// as soon as `ready` holds (what the player waits to see: a narration ending, a button showing).
struct PlayerStep {
  double wait = 0.0;
  std::string what;  // for the transcript; empty for a pure wait
  std::function<bool(engine::Scene&)> ready;
  // Acts through the player driver; false when what it needs is not in the scene.
  std::function<bool(vr::PlayerDriver&, engine::Scene&)> act;
};

// The steps the player takes in one visit of a scene.
struct SceneVisit {
  int scene = 0;
  std::vector<PlayerStep> steps;
};

// Plays a run of scene visits, each from the moment its scene loads, through the player driver only; `laps`
// times over, when the run ends in the scene it began with: then the run's last visit (the scene its end
// loads) is the next lap's first one, and only the last lap ends with it.
class ScriptedPlayer {
 public:
  ScriptedPlayer(engine::Engine& engine, std::vector<SceneVisit> run, int laps = 1);

  // Before a frame: notices a newly loaded scene and carries out the steps that are due. Each step taken
  // is reported to `report`, with " (not possible here)" when it could not act.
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

// The run the program plays: the tutorial, the story to its end, and the tutorial the reset brings back.
std::vector<SceneVisit> TheRun();

}  // namespace app
