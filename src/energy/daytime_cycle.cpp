/*
 * Runs the simulated day and keeps the timeline, sun animators, clock hands, digital clock and
 * button looks in step. ButtonController is the way in: it starts a fresh day or toggles between
 * pause and resume. Two pairs of flags are kept apart: isRunning and isPaused drive the digital
 * clock, while playing and isCurrentlyPaused decide what the next press does. When the day is over
 * the clock clears isRunning by itself, but playing stays set until StopSimulation.
 */
#include "energy/daytime_cycle.hpp"

#include <algorithm>

#include "energy/energy_management.hpp"
#include "engine/culture.hpp"
#include "engine/play_time.hpp"
#include "interaction/rotate_self.hpp"
#include "interaction/vr_button.hpp"
#include "vr/grabbable.hpp"
#include "vr/placement_anchor.hpp"

namespace energy {

void DaytimeCycle::OnStart() {
  daytimeCycle = object().Get<engine::TimelinePlayer>();
  sunPathAnimator = object().Get<engine::Animator>();
  if (engine::SceneObject* s = Need(sun, "sun")) sunLuminosityAnimator = s->Get<engine::Animator>();
  if (engine::TimelinePlayer* t = daytimeCycle.Get()) duration = static_cast<float>(t->duration);
  // Written as a negation so that NaN is caught as well as zero and negative lengths.
  if (!(duration > 0.0f)) ReportOnce("the day timeline is missing or has no length");
  // The hands are gathered anew from the clock object, so entries already in the list are dropped
  // rather than doubled.
  pointer.clear();
  if (engine::SceneObject* c = Need(clock, "clock")) {
    for (interaction::RotateSelf* hand : c->GetAllIncludingInactive<interaction::RotateSelf>())
      pointer.emplace_back(hand);
  }
  if (interaction::VRButton* b = Need(startCycle, "startCycle"))
    startButtonMesh = b->object().Get<engine::Renderer>();
  if (interaction::VRButton* b = Need(stopCycle, "stopCycle"))
    stopButtonMesh = b->object().Get<engine::Renderer>();
}

void DaytimeCycle::OnFrame() {
  UpdateClock();
  UpdateButtonMaterials();
}

void DaytimeCycle::UpdateClock() {
  const std::int64_t day = engine::SecondsToMicros(duration);
  // The check of `day` also guards the division below. While paused, the label keeps its last
  // minute.
  if (!isRunning || isPaused || day <= 0) return;
  const std::int64_t elapsed = (timeMicros() - startTime) + pausedElapsedTime;
  // Hours and minutes from one whole count of simulated minutes, so that they never disagree, in integer
  // arithmetic, so that a minute begins in the same frame however long the session has run.
  constexpr std::int64_t kMinutesPerDay = 24 * 60;
  // For a day of 120 s, 45 s elapsed give 45 * 1440 / 120 = 540 minutes, shown as "09:00". The
  // clamp makes a frame that overshoots the end show "24:00".
  const std::int64_t minutes = std::clamp<std::int64_t>(elapsed * kMinutesPerDay / day, 0, kMinutesPerDay);
  // Formatted only when the shown minute changes.
  if (engine::TextLabel* label = Need(time, "time"); label != nullptr && minutes != clockShown_) {
    label->text = engine::Culture::TwoDigits(static_cast<int>(minutes / 60)) + ":" +
                  engine::Culture::TwoDigits(static_cast<int>(minutes % 60));
    clockShown_ = minutes;
  }
  // Comes after the label is written, so the final "24:00" is shown before the clock stops
  // updating.
  if (elapsed >= day) isRunning = false;
}

// A start button that cannot be pressed looks idle even while the timeline plays, because that
// check comes first. The playing state is read from the timeline itself, so a pause changes the
// look without any flag being passed here.
void DaytimeCycle::UpdateButtonMaterials() {
  const engine::TimelinePlayer* timeline = daytimeCycle.Get();
  const bool timelinePlaying =
      timeline != nullptr && timeline->state() == engine::TimelinePlayer::State::Playing;
  const interaction::VRButton* start = Need(startCycle, "startCycle");
  if (engine::Renderer* r = startButtonMesh.Get(); r != nullptr && start != nullptr) {
    if (!start->interactable) {
      SetMaterial(*r, idleMaterial, "idleMaterial");
    } else if (timelinePlaying) {
      SetMaterial(*r, startCycleActiveMaterial, "startCycleActiveMaterial");
    } else {
      SetMaterial(*r, startCycleIdleMaterial, "startCycleIdleMaterial");
    }
  }
  const interaction::VRButton* stop = Need(stopCycle, "stopCycle");
  if (engine::Renderer* r = stopButtonMesh.Get(); r != nullptr && stop != nullptr) {
    if (stop->interactable) {
      SetMaterial(*r, stopCycleActiveMaterial, "stopCycleActiveMaterial");
    } else {
      SetMaterial(*r, idleMaterial, "idleMaterial");
    }
  }
}

void DaytimeCycle::SetMaterial(engine::Renderer& renderer, engine::Material* material, const char* field) {
  if (Need(material, field) != nullptr) renderer.SetMaterial(material);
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
  if (engine::SceneObject* p = Need(pause, "pause")) p->SetActive(showPause);
  if (engine::SceneObject* p = Need(play, "play")) p->SetActive(!showPause);
}

// Does not clear pausedElapsedTime; it relies on StopSimulation having done so. Started without
// that, the clock would begin at the time banked by the last day's pauses.
void DaytimeCycle::StartSimulation() {
  playing = true;
  if (engine::TimelinePlayer* t = daytimeCycle.Get()) t->Play();
  SetSpeed(1.0f);
  if (engine::Animator* a = sunPathAnimator.Get()) a->SetTrigger("StartCycle");
  if (engine::Animator* a = sunLuminosityAnimator.Get()) a->SetTrigger("MoveSun");
  SetHandsActive(true);
  startTime = timeMicros();
  isRunning = true;
  isPaused = false;
  // A new day's first press pauses it, even when the last day was stopped while paused.
  isCurrentlyPaused = true;
  if (interaction::VRButton* b = Need(stopCycle, "stopCycle")) b->interactable = true;
  AnchorActivation(false);
  log().Info("Animation Played");
}

// Also runs before each new day, so it must work when nothing is playing. It leaves isPaused as it
// is, which does not matter while isRunning is false, and StartSimulation resets it.
void DaytimeCycle::StopSimulation() {
  playing = false;
  if (engine::TextLabel* label = Need(time, "time")) label->text = "00:00";
  clockShown_ = -1;  // the label no longer shows the last minute: the next day writes its first one
  pausedElapsedTime = 0;
  isRunning = false;
  if (engine::TimelinePlayer* t = daytimeCycle.Get()) t->Stop();
  SetSpeed(0.0f);
  if (engine::Animator* a = sunPathAnimator.Get()) a->Play("DaytimeCycle", 0, 0.0f);
  if (engine::Animator* a = sunLuminosityAnimator.Get()) a->Play("MoveSun", 0, 0.0f);
  for (const auto& h : pointer) {
    if (interaction::RotateSelf* hand = h.Get()) hand->ResetRotation();
  }
  ShowPauseIcon(false);
  if (interaction::VRButton* b = Need(stopCycle, "stopCycle")) b->interactable = false;
  AnchorActivation(true);
}

void DaytimeCycle::PauseSimulation() {
  if (engine::TimelinePlayer* t = daytimeCycle.Get()) t->Pause();
  SetSpeed(0.0f);
  SetHandsActive(false);
  // A second pause banks nothing: the time up to the first is banked already.
  if (isRunning && !isPaused) {
    isPaused = true;
    pausedElapsedTime += timeMicros() - startTime;
  }
}

// The clock counts from a new startTime and adds what the pause banked. Started at 10 s, paused at
// 40 s and resumed at 100 s, it has 30 s banked, and at 110 s shows 40 s of the day. Unless a
// pause was banked, startTime must stay, or the time run so far would be lost.
void DaytimeCycle::ResumeSimulation() {
  if (engine::TimelinePlayer* t = daytimeCycle.Get()) t->Resume();
  SetSpeed(1.0f);
  SetHandsActive(true);
  if (isPaused) {
    isPaused = false;
    startTime = timeMicros();
  }
}

void DaytimeCycle::ButtonController() {
  if (playing) {
    const bool wasPaused = isCurrentlyPaused;
    // Flipped before acting, so two presses in a row pause and then resume.
    isCurrentlyPaused = !isCurrentlyPaused;
    if (wasPaused) {
      log().Info("Pause");
      ShowPauseIcon(false);
      PauseSimulation();
    } else {
      log().Info("Resume");
      ShowPauseIcon(true);
      ResumeSimulation();
    }
    return;
  }
  // Everything is stopped and reset before the start: this clears the banked time, rewinds the
  // animators and unlocks the panels that StartSimulation then locks again. A missing energy
  // manager skips only its own reset.
  StopSimulation();
  if (EnergyManagement* e = Need(_energyManagement, "_energyManagement")) {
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

// Switches each panel together with its anchor. It runs once at the start and once at the stop, so
// a panel that joins the list during the day is not locked by it.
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
