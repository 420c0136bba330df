#pragma once

#include <cstdint>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "engine/event.hpp"
#include "engine/handle.hpp"
#include "vr/grab_manager.hpp"
#include "vr/player_driver.hpp"

namespace interaction {
class ComponentSpawnerLimited;
}
namespace vr {
class Grabbable;
}

namespace testkit {

// A seeded player that does random things, only through the player driver: hands to points within reach,
// grabs of whatever is near, drops anywhere, let-goes over any anchor, presses of any push or UI button,
// stick and button presses, arrow keys; up to three of them in one frame. Its numbers come from its own
// generator, so it leaves the engine's random numbers to the program.
class RandomPlayer {
 public:
  explicit RandomPlayer(std::uint32_t seed) : random_(seed) {}

  // Does one to three random things in the coming frame.
  void Act(vr::PlayerDriver& driver, engine::Scene& scene);
  // What it did lately, oldest first (for a failure message).
  std::string Recent() const;

 private:
  void ActOnce(vr::PlayerDriver& driver, engine::Scene& scene);
  float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random_); }
  size_t Index(size_t count) { return std::uniform_int_distribution<size_t>(0, count - 1)(random_); }
  void Note(std::string what);

  std::mt19937 random_;
  std::deque<std::string> recent_;
};

// What must hold at the end of every frame, whatever the player does: the scene validates, every pose is
// finite, the objects stay within a bound of what the scene had at its load, and each limited spawner counts
// exactly the copies taken from it (grabbed for the first time) and not returned, never below 0.
class Invariants {
 public:
  // Objects a scene may gain over what it had at its load (copies, rope nodes, markers).
  static constexpr size_t kObjectsAboveLoad = 200;

  explicit Invariants(engine::Engine& engine) : engine_(engine) {}
  ~Invariants();
  Invariants(const Invariants&) = delete;
  Invariants& operator=(const Invariants&) = delete;

  // After a frame: the first invariant broken, or empty.
  std::string Check();

 private:
  struct SpawnerModel {
    engine::Handle<interaction::ComponentSpawnerLimited> spawner;
    std::vector<engine::Handle<vr::Grabbable>> copies;  // every copy seen at the spawner
    std::vector<engine::Handle<vr::Grabbable>> taken;   // copies grabbed once; a return destroys them
  };

  void SceneLoaded();
  void Unsubscribe();
  std::string CheckPoses() const;
  std::string CheckSpawners();

  engine::Engine& engine_;
  std::uint64_t sceneLoad_ = 0;
  size_t objectsAtLoad_ = 0;
  std::vector<SpawnerModel> spawners_;
  std::vector<engine::Handle<vr::Grabbable>> grabbed_;  // grabbed in this frame (the manager's event)
  std::vector<engine::Handle<vr::Grabbable>> everHeld_;
  engine::Handle<vr::GrabManager> manager_;
  engine::ListenerId listener_ = 0;
};

// Counts an object and all below it.
size_t CountObjects(const engine::Scene& scene);

}  // namespace testkit
