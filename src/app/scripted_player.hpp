#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "vr/player_driver.hpp"

namespace app {

// One thing the player does, `wait` seconds after the step before it (or after the scene's load).
struct PlayerStep {
  double wait = 0.0;
  std::string what;  // for the transcript
  // Acts through the player driver; false when what it needs is not in the scene.
  std::function<bool(vr::PlayerDriver&, engine::Scene&)> act;
};

// Plays each scene's steps from the moment the scene loads, through the player driver only.
class ScriptedPlayer {
 public:
  ScriptedPlayer(engine::Engine& engine, std::map<int, std::vector<PlayerStep>> steps);

  // Before a frame: notices a newly loaded scene and carries out the steps that are due. Each step taken
  // is reported to `report`, with " (not possible here)" when it could not act.
  void BeforeFrame(const std::function<void(const std::string&)>& report);
  // Every step of the scene on display is done.
  bool done() const;

 private:
  engine::Engine& engine_;
  vr::PlayerDriver driver_;
  std::map<int, std::vector<PlayerStep>> steps_;
  std::uint64_t sceneLoad_ = 0;  // the engine's load count when the scene on display loaded
  const std::vector<PlayerStep>* current_ = nullptr;
  size_t next_ = 0;
  std::int64_t nextAtMicros_ = 0;
};

// The run the program plays: the tutorial of scene 0, then the story scene.
std::map<int, std::vector<PlayerStep>> TheRun();

}  // namespace app
