/*
 * Each frame compares the wrist's local angles with the window that ToggleWatch stored, turns
 * canvas and marker along the view, and applies the open or the closed state. The open state is
 * written again on every open frame, while the closing sequence starts once per change and ends
 * later as a routine. closedApplied_ and closeRoutine_ carry that sequence between frames, so
 * reopening or disabling can cancel it.
 */
#include "interaction/holo_watch.hpp"

#include "engine/camera.hpp"
#include "engine/renderer.hpp"
#include "engine/scene.hpp"
#include "interaction/view_facing.hpp"
#include "interaction/vr_button.hpp"

namespace interaction {

// A center of 350 with a deviation of 20 gives 330 to 370, folded to 330 to 10, so min ends up
// above max. One turn at most is added or taken off, so the center has to lie in 0..360 and the
// deviation below 180: 200 with 180 folds to 20 and 20, which contains nothing.
HoloWatch::AngleWindow HoloWatch::AngleWindow::Around(float center, int deviation) {
  AngleWindow w{center - static_cast<float>(deviation), center + static_cast<float>(deviation)};
  if (w.max > 360.0f) w.max -= 360.0f;
  if (w.min < 0.0f) w.min += 360.0f;
  return w;
}

// In the folded window 330 to 10, 350 passes the second test and 5 the first, while 180 fails
// both.
bool HoloWatch::AngleWindow::Contains(float angle) const {
  if (min > max) return angle < max || angle > min;
  return min < angle && angle < max;
}

void HoloWatch::OnStart() {
  if (const engine::Camera* camera = scene().MainCamera()) _camera = &camera->object();
  if (const engine::SceneObject* s = Need(shimmer, "shimmer")) shimmerAnimator = s->Get<engine::Animator>();
}

// A closing sequence cut off here is started anew by the first closed frame after the watch is back.
void HoloWatch::OnDisable() {
  StopRoutine(closeRoutine_);
  closeRoutine_ = 0;
  closedApplied_ = false;
}

void HoloWatch::ToggleWatch() {
  // Both directions of the switch recentre the window; the visible change waits for OnFrame.
  // Without a wrist the angles are 0 here and in OnFrame, which a window such as 350 to 10 still
  // contains.
  watchActive = !watchActive;
  const engine::SceneObject* wrist = Need(leftWrist, "leftWrist");
  openAngleX = wrist != nullptr ? wrist->localEulerAngles().x : 0.0f;
  const AngleWindow x = AngleWindow::Around(openAngleX, maxAngleDeviation);
  maxAngleX = x.max;
  minAngleX = x.min;
  openAngleY = wrist != nullptr ? wrist->localEulerAngles().y : 0.0f;
  const AngleWindow y = AngleWindow::Around(openAngleY, maxAngleDeviation);
  maxAngleY = y.max;
  minAngleY = y.min;
}

void HoloWatch::OnFrame() {
  const engine::SceneObject* wrist = Need(leftWrist, "leftWrist");
  const glm::vec3 angles = wrist != nullptr ? wrist->localEulerAngles() : glm::vec3(0.0f);
  if (const engine::SceneObject* camera = _camera.Get()) {
    if (engine::SceneObject* canvas = Need(watchCanvas, "watchCanvas"))
      FaceAlongView(*canvas, *camera, canvasFacing_);
    if (engine::SceneObject* marker = Need(notification, "notification"))
      FaceAlongView(*marker, *camera, notificationFacing_);
  }
  // Before the first toggle all bounds are 0, so the strict test fails.
  opened = AngleWindow{minAngleX, maxAngleX}.Contains(angles.x) &&
           AngleWindow{minAngleY, maxAngleY}.Contains(angles.y);
  if (IsOpen()) {
    ApplyOpenState();
  } else {
    ApplyClosedState();
  }
  // The frame that finds the wrist outside still showed the watch open; it closes from the next frame.
  if (watchActive && !opened) watchActive = false;
}

void HoloWatch::ApplyOpenState() {
  // A closing sequence still waiting would hide the canvas of the open watch.
  StopRoutine(closeRoutine_);
  closeRoutine_ = 0;
  // Lets the next closed frame start a closing sequence again.
  closedApplied_ = false;
  SetProjectorEmission(kOpenEmission);
  if (engine::SceneObject* canvas = Need(watchCanvas, "watchCanvas")) canvas->SetActive(true);
  if (engine::Animator* animator = Need(watchCanvasAnimator, "watchCanvasAnimator"))
    animator->SetBool("CanvasActive?", true);
  if (engine::SceneObject* s = Need(shimmer, "shimmer")) s->SetActive(true);
  if (engine::Animator* animator = shimmerAnimator.Get()) animator->SetTrigger("FadeIn");
  if (VRButton* button = Need(holoCanvasActivator, "holoCanvasActivator"))
    button->pointingRange = kOpenPointingRange;
  if (engine::SceneObject* marker = Need(notification, "notification")) marker->SetActive(false);
}

void HoloWatch::ApplyClosedState() {
  // Emission and pointing range are written on every closed frame; only the sequence below is held
  // to one run.
  SetProjectorEmission(kClosedEmission);
  if (VRButton* button = Need(holoCanvasActivator, "holoCanvasActivator"))
    button->pointingRange = kClosedPointingRange;
  // One closing sequence per change to closed (the first closed frame included), not one per frame.
  if (closedApplied_) return;
  closedApplied_ = true;
  closeRoutine_ = StartRoutine(CloseWatch());
}

void HoloWatch::SetProjectorEmission(const glm::vec4& color) {
  const engine::SceneObject* projector = Need(holoProjector, "holoProjector");
  engine::Renderer* renderer = projector != nullptr ? projectorRenderer_.Of(*projector) : nullptr;
  // Index 2 needs at least three materials; with fewer the emission stays untouched.
  if (renderer == nullptr || renderer->materialCount() <= kProjectorMaterial) return;
  if (engine::Material* m = renderer->NeedInstanceMaterial(kProjectorMaterial, "HoloWatch", "holoProjector"))
    m->SetColor("_EmissionColor", color);
}

// Starts the fade, then hides the objects after 0.35 seconds. The handles are resolved again after
// the wait, because the objects may have gone in the meantime.
engine::Routine HoloWatch::CloseWatch() {
  if (engine::Animator* animator = shimmerAnimator.Get()) animator->SetTrigger("FadeOut");
  if (engine::Animator* animator = Need(watchCanvasAnimator, "watchCanvasAnimator"))
    animator->SetBool("CanvasActive?", false);
  co_await engine::Wait(kCloseSeconds);
  if (engine::SceneObject* canvas = Need(watchCanvas, "watchCanvas")) canvas->SetActive(false);
  if (engine::SceneObject* s = Need(shimmer, "shimmer")) s->SetActive(false);
  closeRoutine_ = 0;
}

}  // namespace interaction
