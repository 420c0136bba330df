#pragma once

#include <cstdint>
#include <vector>

#include "engine/animator.hpp"
#include "engine/material.hpp"
#include "engine/presentation.hpp"
#include "engine/renderer.hpp"
#include "engine/script.hpp"
#include "engine/timeline.hpp"

namespace interaction {
class VRButton;
class RotateSelf;
}  // namespace interaction

namespace energy {

class EnergyManagement;
class LineController;

// Runs the simulated day: plays, pauses, resumes and stops the day timeline, drives the sun animators,
// spins the clock hands, shows the digital clock and locks the placed panels while a day runs.
class DaytimeCycle : public engine::Script {
 public:
  std::string ErrorOwner() const override { return "DaytimeCycle"; }

  engine::Handle<interaction::VRButton> startCycle;
  engine::Handle<interaction::VRButton> stopCycle;
  engine::Handle<engine::SceneObject> play;
  engine::Handle<engine::SceneObject> pause;
  engine::Handle<engine::TextLabel> time;  // rich text
  engine::Handle<engine::SceneObject> sun;
  engine::Handle<engine::SceneObject> clock;
  std::vector<engine::Handle<interaction::RotateSelf>> pointer;
  engine::Handle<EnergyManagement> _energyManagement;
  engine::Handle<LineController> _lineController;
  engine::Handle<engine::TimelinePlayer> daytimeCycle;
  engine::Handle<engine::Animator> sunPathAnimator;
  engine::Handle<engine::Animator> sunLuminosityAnimator;
  engine::Material* startCycleIdleMaterial = nullptr;
  engine::Material* startCycleActiveMaterial = nullptr;
  engine::Material* stopCycleActiveMaterial = nullptr;
  engine::Material* idleMaterial = nullptr;
  engine::Handle<engine::Renderer> startButtonMesh;
  engine::Handle<engine::Renderer> stopButtonMesh;
  float duration = 0.0f;  // seconds
  // Play time at which the clock last began to run, in the engine's whole microseconds: exact however long
  // the session has run.
  std::int64_t startTime = 0;
  bool isRunning = false;
  bool isPaused = false;
  bool playing = false;
  bool isCurrentlyPaused = true;       // while playing: the next press pauses
  std::int64_t pausedElapsedTime = 0;  // microseconds of the day run before the last pause

  void StartSimulation();
  void StopSimulation();
  void PauseSimulation();
  void ResumeSimulation();
  // The start button's press listener.
  void ButtonController();
  // A press listener that receives the pressed button: fires its "Press" animation.
  void PressButton(engine::Handle<interaction::VRButton> button);

 protected:
  void OnStart() override;
  void OnFrame() override;

 private:
  void UpdateClock();
  void UpdateButtonMaterials();
  // Gives the button's renderer `material`, the scene value `field`; a missing one is skipped.
  void SetMaterial(engine::Renderer& renderer, engine::Material* material, const char* field);
  void AnchorActivation(bool activate);
  void SetSpeed(float speed);
  void SetHandsActive(bool active);
  void ShowPauseIcon(bool showPause);

  std::int64_t clockShown_ = -1;  // the whole minutes of the day the clock text shows; -1: none yet
};

}  // namespace energy
