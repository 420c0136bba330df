#include "energy/daytime_cycle.hpp"

#include <algorithm>
#include <cmath>

#include "energy/energy_management.hpp"
#include "engine/culture.hpp"
#include "engine/engine.hpp"
#include "interaction/rotate_self.hpp"
#include "interaction/vr_button.hpp"
#include "vr/grabbable.hpp"
#include "vr/placement_anchor.hpp"

namespace energy {

namespace {

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace

void DaytimeCycle::OnStart() {
  daytimeCycle = object().Get<engine::TimelinePlayer>();
  sunPathAnimator = object().Get<engine::Animator>();
  if (engine::SceneObject* s = sun.Get()) sunLuminosityAnimator = s->Get<engine::Animator>();
  if (engine::TimelinePlayer* t = daytimeCycle.Get()) duration = static_cast<float>(t->duration);
  if (!(duration > 0.0f)) engine().log().Error("DaytimeCycle: the day timeline is missing or has no length");
  pointer.clear();
  if (engine::SceneObject* c = clock.Get()) {
    for (interaction::RotateSelf* hand : c->GetAllIncludingInactive<interaction::RotateSelf>())
      pointer.emplace_back(hand);
  }
  if (interaction::VRButton* b = startCycle.Get()) startButtonMesh = b->object().Get<engine::Renderer>();
  if (interaction::VRButton* b = stopCycle.Get()) stopButtonMesh = b->object().Get<engine::Renderer>();
}

void DaytimeCycle::OnFrame() {
  UpdateClock();
  UpdateButtonMaterials();
}

void DaytimeCycle::UpdateClock() {
  if (!isRunning || isPaused || !(duration > 0.0f)) return;
  const float elapsed = (PlayTime() - startTime) + pausedElapsedTime;
  const float t = Clamp01(elapsed / duration);
  const int hours = static_cast<int>(std::floor(Lerp(0.0f, 24.0f, t)));
  const float hour = duration / 24.0f;
  const int minutes =
      static_cast<int>(std::floor(Lerp(0.0f, 60.0f, Clamp01(std::fmod(elapsed, hour) / hour))));
  // Formatted only when the shown minute changes.
  if (engine::TextLabel* label = time.Get(); label != nullptr && hours * 60 + minutes != clockShown_) {
    label->text = engine::Culture::TwoDigits(hours) + ":" + engine::Culture::TwoDigits(minutes);
    clockShown_ = hours * 60 + minutes;
  }
  if (t >= 1.0f) isRunning = false;
}

void DaytimeCycle::UpdateButtonMaterials() {
  const engine::TimelinePlayer* timeline = daytimeCycle.Get();
  const bool timelinePlaying =
      timeline != nullptr && timeline->state() == engine::TimelinePlayer::State::Playing;
  if (engine::Renderer* r = startButtonMesh.Get(); r != nullptr && !startCycle.Missing()) {
    if (!startCycle->interactable) {
      r->SetMaterial(idleMaterial);
    } else {
      r->SetMaterial(timelinePlaying ? startCycleActiveMaterial : startCycleIdleMaterial);
    }
  }
  if (engine::Renderer* r = stopButtonMesh.Get(); r != nullptr && !stopCycle.Missing()) {
    r->SetMaterial(stopCycle->interactable ? stopCycleActiveMaterial : idleMaterial);
  }
}

void DaytimeCycle::SetSpeed(float speed) {
  if (engine::Animator* a = sunPathAnimator.Get()) a->SetFloat("SpeedMultiplier", speed);
  if (engine::Animator* a = sunLuminosityAnimator.Get()) a->SetFloat("SpeedMultiplier", speed);
}

void DaytimeCycle::SetHandsActive(bool active) {
  for (const auto& h : pointer) {
    if (interaction::RotateSelf* hand = h.Get()) hand->active = active;
  }
}

void DaytimeCycle::ShowPauseIcon(bool showPause) {
  if (engine::SceneObject* p = pause.Get()) p->SetActive(showPause);
  if (engine::SceneObject* p = play.Get()) p->SetActive(!showPause);
}

void DaytimeCycle::StartSimulation() {
  playing = true;
  if (engine::TimelinePlayer* t = daytimeCycle.Get()) t->Play();
  SetSpeed(1.0f);
  if (engine::Animator* a = sunPathAnimator.Get()) a->SetTrigger("StartCycle");
  if (engine::Animator* a = sunLuminosityAnimator.Get()) a->SetTrigger("MoveSun");
  SetHandsActive(true);
  startTime = PlayTime();
  isRunning = true;
  isPaused = false;
  // A new day's first press pauses it, even when the last day was stopped while paused.
  isCurrentlyPaused = true;
  if (interaction::VRButton* b = stopCycle.Get()) b->interactable = true;
  AnchorActivation(false);
  engine().log().Info("Animation Played");
}

void DaytimeCycle::StopSimulation() {
  playing = false;
  if (engine::TextLabel* label = time.Get()) label->text = "00:00";
  clockShown_ = -1;  // the label no longer shows the last minute: the next day writes its first one
  pausedElapsedTime = 0.0f;
  isRunning = false;
  if (engine::TimelinePlayer* t = daytimeCycle.Get()) t->Stop();
  SetSpeed(0.0f);
  if (engine::Animator* a = sunPathAnimator.Get()) a->Play("DaytimeCycle", 0, 0.0f);
  if (engine::Animator* a = sunLuminosityAnimator.Get()) a->Play("MoveSun", 0, 0.0f);
  for (const auto& h : pointer) {
    if (interaction::RotateSelf* hand = h.Get()) hand->ResetRotation();
  }
  ShowPauseIcon(false);
  if (interaction::VRButton* b = stopCycle.Get()) b->interactable = false;
  AnchorActivation(true);
}

void DaytimeCycle::PauseSimulation() {
  if (engine::TimelinePlayer* t = daytimeCycle.Get()) t->Pause();
  SetSpeed(0.0f);
  SetHandsActive(false);
  // A second pause banks nothing: the time up to the first is banked already.
  if (isRunning && !isPaused) {
    isPaused = true;
    pausedElapsedTime += PlayTime() - startTime;
  }
}

void DaytimeCycle::ResumeSimulation() {
  if (engine::TimelinePlayer* t = daytimeCycle.Get()) t->Resume();
  SetSpeed(1.0f);
  SetHandsActive(true);
  if (isPaused) {
    isPaused = false;
    startTime = PlayTime();
  }
}

void DaytimeCycle::ButtonController() {
  if (playing) {
    const bool wasPaused = isCurrentlyPaused;
    isCurrentlyPaused = !isCurrentlyPaused;
    if (wasPaused) {
      engine().log().Info("Pause");
      ShowPauseIcon(false);
      PauseSimulation();
    } else {
      engine().log().Info("Resume");
      ShowPauseIcon(true);
      ResumeSimulation();
    }
    return;
  }
  StopSimulation();
  if (EnergyManagement* e = _energyManagement.Get()) {
    e->StopSimulation();
    e->ResetSimulation();
  }
  StartSimulation();
  ShowPauseIcon(true);
}

void DaytimeCycle::PressButton(engine::Handle<interaction::VRButton> button) {
  if (button.Missing()) return;
  if (engine::Animator* a = button->object().Get<engine::Animator>()) a->SetTrigger("Press");
}

void DaytimeCycle::AnchorActivation(bool activate) {
  for (const auto& h : EnergyManagement::placedModulesTotal) {
    vr::Grabbable* panel = h.Get();
    vr::PlacementAnchor* anchor = panel != nullptr ? panel->currentAnchor() : nullptr;
    if (anchor == nullptr) continue;  // a panel gone or off its anchor is skipped
    panel->grabbable = activate;
    anchor->SetEnabled(activate);
  }
}

}  // namespace energy
