/*
 * Gives the engine tests a running engine with scene 0 loaded and a script that logs its
 * callbacks. The constructor registers the builder and loads the scene at once, so the content is
 * there before the first Frame.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "engine/script.hpp"

namespace testing_support {

// An engine with one scene whose content the test builds; frames of 1/50 s by default.
struct TestEngine {
  engine::Engine engine;
  std::function<void(engine::Scene&)> build;

  explicit TestEngine(std::function<void(engine::Scene&)> builder = {}) : build(std::move(builder)) {
    // The lambda holds this, so a TestEngine must not be copied or moved. An empty builder is
    // skipped, because calling an empty std::function throws.
    engine.RegisterScene(0, [this](engine::Scene& s) {
      if (build) build(s);
    });
    engine.LoadSceneNow(0);
  }
  engine::Scene& scene() { return engine.scene(); }
  void Frame(std::int64_t micros = 20000) { engine.Step(micros); }
  void Frames(int n, std::int64_t micros = 20000) {
    for (int i = 0; i < n; ++i) engine.Step(micros);
  }
};

// Appends "name:Callback" for every callback it receives.
class Recorder : public engine::Script {
 public:
  Recorder(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
  void Note(const std::string& what) { log_.push_back(name_ + ":" + what); }

 protected:
  void OnCreate() override { Note("Create"); }
  void OnEnable() override { Note("Enable"); }
  void OnStart() override { Note("Start"); }
  void OnFrame() override { Note("Frame"); }
  void OnLateFrame() override { Note("LateFrame"); }
  void OnPhysicsStep() override { Note("PhysicsStep"); }
  void OnDisable() override { Note("Disable"); }
  void OnDestroy() override { Note("Destroy"); }

 private:
  // Held by reference: the log has to outlive the script, so tests declare it before the engine.
  std::vector<std::string>& log_;
  std::string name_;
};

}  // namespace testing_support
