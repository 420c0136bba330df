#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "engine/audio.hpp"
#include "engine/dev_log.hpp"
#include "engine/keyboard.hpp"
#include "engine/random.hpp"
#include "engine/routines.hpp"
#include "engine/scene.hpp"

namespace engine {

// Builds the content of a scene (objects, field values, bindings).
using SceneBuilder = std::function<void(Scene&)>;

// The headless engine: simulated play time, frames stepped by the caller, one scene at a time.
class Engine {
 public:
  static constexpr std::int64_t kDefaultPhysicsStepMicros = 20000;  // 0.02 s

  explicit Engine(std::uint32_t seed = 1);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // --- time (held as integer microseconds so waits like 0.35 s are exact)
  std::int64_t timeMicros() const { return timeMicros_; }
  double time() const { return static_cast<double>(timeMicros_) * 1e-6; }
  float deltaTime() const { return static_cast<float>(deltaMicros_) * 1e-6f; }
  std::int64_t deltaMicros() const { return deltaMicros_; }
  std::uint64_t frameCount() const { return frameCount_; }
  float physicsStep() const { return static_cast<float>(physicsStepMicros_) * 1e-6f; }
  void SetPhysicsStepMicros(std::int64_t micros) { physicsStepMicros_ = micros; }
  bool inPhysicsStep() const { return inPhysicsStep_; }

  // --- edit mode: a scene open without playing. Only attachments that run in edit mode wake and get
  // callbacks; no physics runs. Chosen before a scene is loaded.
  bool isPlaying() const { return playing_; }
  void SetPlaying(bool playing);

  // Runs one frame of `deltaMicros` of play time (see Step for the order).
  void Step(std::int64_t deltaMicros);
  // Runs frames of `frameMicros` until `seconds` more of play time have passed.
  void Run(double seconds, std::int64_t frameMicros = 13889);

  // --- scenes
  void RegisterScene(int buildIndex, SceneBuilder builder);
  // Requests a load at the end of this frame; the last request of a frame wins.
  void LoadScene(int buildIndex);
  // Unloads the current scene and builds `buildIndex` at once (program start, tests). The fixed physics
  // step starts afresh: the first step of the new scene comes one whole step after its load.
  void LoadSceneNow(int buildIndex);
  Scene& scene() { return *scene_; }
  bool hasScene() const { return scene_ != nullptr; }
  // How many scenes have been loaded so far: tells a new load from the old scene (a new scene may reuse
  // the old one's address).
  std::uint64_t sceneLoads() const { return sceneLoads_; }

  // --- services
  DevLog& log() { return log_; }
  const DevLog& log() const { return log_; }
  Random& random() { return random_; }
  Routines& routines() { return routines_; }
  Keyboard& keyboard() { return keyboard_; }
  AudioLog& audioLog() { return audioLog_; }
  // The input stage: the player driver sets hands, buttons and keys for this frame.
  void SetInputDriver(std::function<void(Engine&)> driver) { inputDriver_ = std::move(driver); }

 private:
  void AdvanceTime(std::int64_t deltaMicros);
  void RunPhysics();
  void RunInput();
  void EndFrame();

  DevLog log_;
  Random random_;
  Routines routines_;
  Keyboard keyboard_;
  AudioLog audioLog_;
  std::map<int, SceneBuilder> builders_;
  std::unique_ptr<Scene> scene_;
  std::optional<int> pendingLoad_;
  std::function<void(Engine&)> inputDriver_;
  std::int64_t timeMicros_ = 0;
  std::int64_t deltaMicros_ = 0;
  std::int64_t physicsAccumulatorMicros_ = 0;
  std::int64_t physicsStepMicros_ = kDefaultPhysicsStepMicros;
  std::uint64_t frameCount_ = 0;
  std::uint64_t sceneLoads_ = 0;
  bool inPhysicsStep_ = false;
  bool playing_ = true;
};

}  // namespace engine
