/*
 * Decides each frame, as long as there is a main camera, whether the panel should show, and runs
 * its fades as routines. OnStart collects the labels and images whose alpha the fades write.
 * OnFrame joins the grab, angle, visibility and distance tests and starts an opening or a close
 * from the result, while the component's release and placement events start a close of their own.
 * isOpened ties these paths together: opening sets it, and the events or the end of a close clear
 * it.
 */
#include "interaction/component_information.hpp"

#include <algorithm>

#include "engine/camera.hpp"
#include "engine/presentation.hpp"
#include "engine/renderer.hpp"
#include "engine/rotation.hpp"
#include "engine/scene.hpp"
#include "interaction/grab_query.hpp"
#include "interaction/view_facing.hpp"
#include "vr/grabbable.hpp"

namespace interaction {

bool ComponentInformation::isBeingGrabbed() const { return IsBeingGrabbed(Need(component, "component")); }

void ComponentInformation::OnEnable() {
  vr::Grabbable* g = Need(component, "component");
  // While no component is set there are no events to hear, and the panel does not open either,
  // because IsBeingGrabbed answers false for null.
  if (g == nullptr) return;
  g->released.Subscribe(*this, &ComponentInformation::GrabbableObject_Released);
  g->placed.Subscribe(*this, &ComponentInformation::GrabbableObject_Placed);
}

void ComponentInformation::OnStart() {
  const engine::SceneObject* canvas = Need(infoCanvas, "infoCanvas");
  if (canvas == nullptr) return;
  // The panel is usually hidden at load, so hidden labels and images count too.
  for (engine::TextLabel* label : canvas->GetAllIncludingInactive<engine::TextLabel>()) {
    // Labels of another kind are not listed, so the fades leave their alpha alone.
    if (label->kind == engine::TextLabel::Kind::Rich) texts.emplace_back(label);
  }
  for (engine::UIImage* image : canvas->GetAllIncludingInactive<engine::UIImage>())
    images.emplace_back(image);
}

void ComponentInformation::OnFrame() {
  const engine::Camera* camera = scene().MainCamera();
  if (camera == nullptr) return;
  // Turned before the show test and even while hidden, so the panel already faces the right way in
  // the frame that opens it.
  if (engine::SceneObject* canvas = Need(infoCanvas, "infoCanvas"))
    FaceAlongView(*canvas, camera->object(), facing_);
  isLookingAtComponent = IsLookingAtObject(*camera, openAngle);
  const engine::SceneObject* model = object().child(0);
  isVisible = engine::IsVisibleFromCamera(camera, model != nullptr ? modelRenderer_.Of(*model) : nullptr);
  const float distance = glm::distance(camera->position(), object().position());
  // A distance equal to viewRange still counts as near enough.
  const bool show = isBeingGrabbed() && isLookingAtComponent && isVisible && distance <= viewRange;
  if (show && !isOpened) {
    // Set at once and not when the fade ends, or the next frame would start a second fade-in.
    isOpened = true;
    if (engine::SceneObject* canvas = Need(infoCanvas, "infoCanvas")) canvas->SetActive(true);
    StartRoutine(Fade(true));
  } else if (!show && isOpened) {
    // Until a close ends, every frame that fails the test starts one more.
    StartRoutine(CloseCanvas());
  }
}

bool ComponentInformation::IsLookingAtObject(const engine::Camera& camera, float tolerance) const {
  // The tolerance is the full opening, hence the half: 60 allows up to 30 degrees to either side.
  // Only directions are compared; where the camera stands does not matter here.
  return engine::AngleDegrees(camera.forward(), object().right()) <= tolerance * 0.5f;
}

void ComponentInformation::SetAlpha(float alpha) {
  for (const auto& label : texts) {
    if (engine::TextLabel* l = label.Get()) l->color.w = alpha;
  }
  for (const auto& image : images) {
    if (engine::UIImage* i = image.Get()) i->color.w = alpha;
  }
}

engine::Routine ComponentInformation::Fade(bool fadeIn) {
  const float fadeDuration = static_cast<float>(kFadeSeconds);
  float elapsedTime = 0.0f;
  if (fadeIn) SetAlpha(0.0f);
  while (elapsedTime < fadeDuration) {
    const float t = std::clamp(elapsedTime / fadeDuration, 0.0f, 1.0f);
    // Smooth step, slow at both ends: t = 0.25 gives 0.1875 - 0.03125 = 0.15625, so a fade-in has
    // alpha 0.156 there and a fade-out 0.844.
    const float s = 3.0f * t * t - 2.0f * t * t * t;
    SetAlpha(fadeIn ? s : 1.0f - s);
    elapsedTime += FrameTime();
    co_await engine::NextFrame();
  }
  // The loop's last pass stops short of the end; the fade ends at its target.
  SetAlpha(fadeIn ? 1.0f : 0.0f);
}

engine::Routine ComponentInformation::CloseCanvas() {
  engine::SceneObject* canvas = Need(infoCanvas, "infoCanvas");
  // Ends here when the panel is already off, as after the release of a component whose panel never
  // opened.
  if (canvas == nullptr || !canvas->activeSelf()) co_return;
  StartRoutine(Fade(false));
  co_await engine::Wait(kFadeSeconds);
  // Looked up again because the canvas may have gone during the wait, which would leave the
  // earlier pointer dangling.
  if (engine::SceneObject* c = Need(infoCanvas, "infoCanvas")) c->SetActive(false);
  isOpened = false;
}

void ComponentInformation::GrabbableObject_Released(vr::Grabbable& /*sender*/, const vr::GrabEvent& /*e*/) {
  // Cleared before the close starts: OnFrame's close branch needs isOpened, so it adds no further
  // closes while this one runs.
  isOpened = false;
  StartRoutine(CloseCanvas());
}

void ComponentInformation::GrabbableObject_Placed(vr::Grabbable& /*sender*/, const vr::GrabEvent& /*e*/) {
  isOpened = false;
  StartRoutine(CloseCanvas());
}

}  // namespace interaction
