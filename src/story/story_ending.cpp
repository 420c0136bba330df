/*
 * Plays out the end of the story and restarts it. StartEnding launches two routines that share no
 * signal and are matched by their durations alone: DriveCar fades the displays and the cable and
 * then sets the car moving, while EndFade waits, darkens the view and starts ResetRoutine.
 * ResetApplication enters the same ResetRoutine directly, without the drive or the fade. Scene
 * objects that are absent are reported and skipped, so the sequence still reaches the scene load.
 */
#include <algorithm>
#include <string>

#include "energy/daytime_cycle.hpp"
#include "energy/energy_management.hpp"
#include "engine/camera.hpp"
#include "engine/process_wide.hpp"
#include "engine/renderer.hpp"
#include "interaction/grabbable_object_counter.hpp"
#include "interaction/rotate_self.hpp"
#include "story/story_controller.hpp"
#include "story/tutorial.hpp"
#include "story/ui_fade.hpp"
#include "vr/avatar.hpp"
#include "vr/grab_manager.hpp"
#include "vr/grabbable.hpp"
#include "vr/grabber.hpp"

namespace story {

namespace {

constexpr float kDisplayFadeSeconds = 0.5f;
constexpr float kCableFadeSeconds = 0.3f;
constexpr float kWheelRampSeconds = 0.5f;
constexpr float kWheelSpeed = 150.0f;  // degrees per second
constexpr double kDriveSeconds = 2.5;
constexpr double kEndWaitBoySeconds = 16.3;
constexpr double kEndWaitOtherSeconds = 14.5;
constexpr double kBlackFadeSeconds = 1.0;
constexpr double kResetWaitSeconds = 1.0;

}  // namespace

void StoryController::StartEnding() {
  StartRoutine(DriveCar());
  StartRoutine(EndFade());
}

// A hand without a grabber is reported but does not hold up the releases, which go through the
// grab manager and not through the hands.
void StoryController::ReleaseHeldObjects() {
  vr::LocalAvatar* avatar = _vrManager.Get();
  for (vr::HandSide side : {vr::HandSide::Right, vr::HandSide::Left}) {
    engine::SceneObject* hand = avatar != nullptr ? avatar->HandBone(side) : nullptr;
    vr::Grabber* grabber = hand != nullptr ? hand->Get<vr::Grabber>() : nullptr;
    if (grabber != nullptr)
      grabber->SetEnabled(false);
    else
      ReportMissing(side == vr::HandSide::Right ? "right grabber" : "left grabber");
  }
  // A copy: every release takes its object out of the process-wide list.
  const auto held = interaction::GrabbableObjectCounter::grabbedObjects;
  vr::GrabManager* manager = vr::GrabManager::Of(scene());
  if (manager == nullptr && !held.empty()) ReportMissing("grab manager");
  for (const auto& g : held) {
    if (vr::Grabbable* grabbable = g.Get(); grabbable != nullptr && manager != nullptr)
      manager->ReleaseAllGrabs(*grabbable);
  }
}

engine::Routine StoryController::FadeOut(engine::Handle<engine::SceneObject> go) {
  return UIFade(*this, go, kDisplayFadeSeconds, engine::TextLabel::Kind::Plain);
}

engine::Routine StoryController::DriveCar() {
  // Started and not awaited: the displays take 0.5 s to fade while the cable fade below already
  // runs.
  for (auto [panel, field] :
       {std::pair{&chargeIndexPercent, "chargeIndexPercent"}, std::pair{&chargeIndexkWh, "chargeIndexkWh"}}) {
    if (Need(*panel, field) != nullptr) StartRoutine(FadeOut(*panel));
  }
  engine::InlineList<engine::Material*, 8> cableMaterials;
  if (const engine::SceneObject* cable = loadingCable.Get()) {
    cable->ForEachActiveInChildren<engine::MeshRenderer>([&](engine::MeshRenderer* r) {
      for (size_t i = 0; i < r->materialCount(); ++i) {
        if (engine::Material* m = r->NeedInstanceMaterial(i, "StoryController", "loadingCable"))
          cableMaterials.push_back(m);
      }
    });
  } else {
    ReportMissing("loadingCable");
  }
  log().InfoFormat("ERFASSTE MATERIALIEN: {}", cableMaterials.size());
  const float fadeDuration = kCableFadeSeconds;
  float elapsedTime = 0.0f;
  // The loop runs its 0.3 s even with no materials collected, so the car sets off at the same
  // moment either way.
  while (elapsedTime < fadeDuration) {
    const float t = std::clamp(elapsedTime / fadeDuration, 0.0f, 1.0f);
    for (engine::Material* m : cableMaterials) {
      const glm::vec4 c = m->color();
      m->SetColor("_BaseColor", glm::vec4(c.x, c.y, c.z, c.w * (1.0f - t)));
    }
    elapsedTime += FrameTime();
    co_await engine::NextFrame();
  }
  Wheels wheels;
  if (engine::SceneObject* c = car.Get()) {
    if (engine::Animator* a = c->Get<engine::Animator>())
      a->SetTrigger("Drive");
    else
      ReportMissing("car animator");
    c->ForEachActiveInChildren<interaction::RotateSelf>([&](interaction::RotateSelf* wheel) {
      wheel->active = true;
      wheels.push_back(wheel);
    });
  } else {
    ReportMissing("car");
  }
  // The wheels are passed by value, so each ramp owns its list and the second can go on after
  // DriveCar has returned.
  StartRoutine(WheelController(wheels, 0.0f, kWheelSpeed));
  // Counted from the start of the ramp up: of the 2.5 s, about 0.5 s go to gaining speed and 2 s
  // to full speed.
  co_await engine::Wait(kDriveSeconds);
  StartRoutine(WheelController(wheels, kWheelSpeed, 0.0f));
}

// Linear ramp: from 0 to 150, 0.25 s in, t is 0.5 and the speed 75.
engine::Routine StoryController::WheelController(Wheels wheels, float startValue, float endValue) {
  const auto setSpeed = [&wheels](float speed) {
    for (const auto& w : wheels) {
      if (interaction::RotateSelf* r = w.Get()) r->rotationSpeed = speed;
    }
  };
  float elapsed = 0.0f;
  while (elapsed < kWheelRampSeconds) {
    const float t = std::clamp(elapsed / kWheelRampSeconds, 0.0f, 1.0f);
    setSpeed(startValue + (endValue - startValue) * t);
    elapsed += FrameTime();
    co_await engine::NextFrame();
  }
  // The loop ends before t reaches 1, so without this line the wheels would stay slightly off the
  // end value and keep creeping after the ramp down.
  setSpeed(endValue);
}

engine::Routine StoryController::EndFade() {
  // Every voice index other than 1 takes the shorter wait. For index 1 the scene loads about 16.3
  // + 1.0 + 1.0 = 18.3 s after StartEnding.
  co_await engine::Wait(Tutorial::voiceIndex == 1 ? kEndWaitBoySeconds : kEndWaitOtherSeconds);
  RequestCameraFade(static_cast<float>(kBlackFadeSeconds), 0.0f);
  co_await engine::Wait(kBlackFadeSeconds);
  SetFieldOfViewToZero();
  StartRoutine(ResetRoutine());
}

void StoryController::SetFieldOfViewToZero() {
  if (engine::Camera* camera = scene().MainCamera())
    camera->fieldOfView = 0.0f;
  else
    ReportMissing("main camera");
}

void StoryController::ResetApplication() { StartRoutine(ResetRoutine()); }

engine::Routine StoryController::ResetRoutine() {
  co_await engine::Wait(kResetWaitSeconds);
  // Repeated after EndFade because ResetApplication gets here without it.
  SetFieldOfViewToZero();
  // The values each owner registered as carrying a run's progress; lists are emptied in place.
  engine::ProcessWide::ResetRun();
  // After the panel list was emptied, so stopping a running day unlocks no panel.
  if (energy::DaytimeCycle* cycle = _daytimeCycle.Get())
    cycle->StopSimulation();
  else
    ReportMissing("_daytimeCycle");
  if (energy::EnergyManagement* em = _energyManagement.Get())
    em->ResetSimulation();
  else
    ReportMissing("_energyManagement");
  // Comes last, as the steps above act on objects of the running scene.
  LoadScene(kStartScene);
}

}  // namespace story
