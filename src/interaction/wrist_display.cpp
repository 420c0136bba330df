/*
 * Opens and closes a wrist panel through one animator flag. Each frame OnFrame takes the view
 * direction from the avatar's head, casts the gaze ray from the camera and combines both tests
 * with the grab flag. OnLateFrame refreshes that flag, so OnFrame works with the pose read in an
 * earlier late update.
 */
#include "interaction/wrist_display.hpp"

#include "engine/camera.hpp"
#include "interaction/view_facing.hpp"
#include "vr/avatar.hpp"

namespace interaction {

void WristDisplay::OnStart() {
  if (const engine::Camera* camera = scene().MainCamera()) _camera = &camera->object();
}

void WristDisplay::OnFrame() {
  const vr::LocalAvatar* avatar = vr::LocalAvatar::Of(scene());
  const engine::SceneObject* head = avatar != nullptr ? avatar->Head() : nullptr;
  // Without a head the panel keeps its last state: nothing opens or closes it.
  if (head == nullptr) return;
  const glm::vec3 forward = head->forward();
  const float length = glm::length(forward);
  // A near-zero forward gives a zero direction, which avoids dividing by almost nothing.
  viewDirection = length > 1e-5f ? forward / length : glm::vec3(0.0f);
  const engine::SceneObject* camera = Need(_camera, "_camera");
  isLookingAtHand = camera != nullptr &&
                    scene().physics().Raycast(camera->position(), viewDirection, kGazeDistance, canvasLayer);
  // Turned after the gaze ray, so the new facing can matter to the ray only from the next frame.
  if (camera != nullptr) TurnCollider(*camera);
  opened = ViewAngle(viewDirection, object().up()) < openAngle;
  if (opened && isLookingAtHand && !currentlyGrabbing) {
    if (engine::SceneObject* canvas = Need(infoCanvas, "infoCanvas");
        canvas != nullptr && camera != nullptr) {
      FaceAlongView(*canvas, *camera);
    }
    if (engine::Animator* animator = Need(wristCanvasAnimator, "wristCanvasAnimator"))
      animator->SetBool("CanvasActive?", true);
  } else {
    StartRoutine(CloseWatch());
  }
}

void WristDisplay::TurnCollider(const engine::SceneObject& camera) {
  engine::BoxCollider* collider = Need(canvasCollider, "canvasCollider");
  const engine::SceneObject* canvas = Need(infoCanvas, "infoCanvas");
  if (collider == nullptr || canvas == nullptr) return;
  const glm::quat view = camera.rotation();
  // The target lies one unit past the canvas along the camera's view, so a collider placed at the
  // canvas faces exactly along that view.
  collider->object().LookAt(canvas->position() + view * glm::vec3(0.0f, 0.0f, 1.0f),
                            view * glm::vec3(0.0f, 1.0f, 0.0f));
}

void WristDisplay::OnLateFrame() {
  const vr::LocalAvatar* avatar = vr::LocalAvatar::Of(scene());
  if (avatar == nullptr) return;
  currentHandPose = avatar->RuntimeHandPose(vr::HandSide::Left);
  // Any pose but "Default" counts, so a pointing hand closes the panel too.
  currentlyGrabbing = currentHandPose.name != "Default";
  log().Info("HandPoseName: " + currentHandPose.name);
}

engine::Routine WristDisplay::CloseWatch() {
  if (engine::Animator* animator = Need(wristCanvasAnimator, "wristCanvasAnimator"))
    animator->SetBool("CanvasActive?", false);
  co_await engine::Wait(kCloseSeconds);
  log().Info("AUS");
  co_await engine::NextFrame();
}

}  // namespace interaction
