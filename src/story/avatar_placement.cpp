/*
 * Moves the local avatar in small steps around a start position and turns objects to face along
 * the camera's view. TakeAvatarAndCamera has to run first, as the other methods work with the
 * handles it stores. Stick presses change newAvatarPosition, and each change is sent on as a
 * teleport.
 */
#include "story/avatar_placement.hpp"

#include "engine/camera.hpp"
#include "vr/avatar.hpp"
#include "vr/controller_input.hpp"

namespace story {

void AvatarPlacement::TakeAvatarAndCamera() {
  _vrManager = vr::LocalAvatar::Of(scene());
  const engine::Camera* camera = scene().MainCamera();
  // Without a main camera the handle stays empty, and LookAtRotation then reports it and leaves
  // its object unturned.
  _camera = camera != nullptr ? &camera->object() : nullptr;
}

// The stored position is reset along with the avatar, so that the next stick step starts from the
// start position again.
void AvatarPlacement::ResetAvatar() {
  TeleportTo(avatarStartPosition);
  newAvatarPosition = avatarStartPosition;
}

// Steps add up in newAvatarPosition and not in the avatar's real position; x never changes here.
void AvatarPlacement::ChangeAvatarPosition(float heightChange, float forwardChange) {
  positionChangeVector = {0.0f, heightChange, forwardChange};
  newAvatarPosition += positionChangeVector;
  TeleportTo(newAvatarPosition);
}

void AvatarPlacement::TeleportTo(const glm::vec3& position) {
  vr::LocalAvatar* avatar = _vrManager.Get();
  if (avatar == nullptr) {
    ReportMissing("_vrManager");
    return;
  }
  // The destination is taken into the space of this script's object.
  avatar->Teleport(object().InverseTransformPoint(position), avatarStartRotation);
}

// Sets avatarReset only after the wait, so whoever reads the flag sees it change kSettleSeconds
// after the routine starts.
engine::Routine AvatarPlacement::FixAvatarPosition() {
  co_await engine::Wait(kSettleSeconds);
  avatarReset = true;
}

void AvatarPlacement::AdjustAvatarFromSticks(std::initializer_list<vr::HandSide> sides) {
  const vr::LocalAvatar* avatar = _vrManager.Get();
  const vr::ControllerInput* input = avatar != nullptr ? avatar->input() : nullptr;
  if (input == nullptr) {
    ReportMissing("controller input");
    return;
  }
  // These values are read once, before the loop, so every side is tested against the position held
  // when the call began.
  const float startY = avatarStartPosition.y;
  const float startZ = avatarStartPosition.z;
  const float newY = newAvatarPosition.y;
  const float newZ = newAvatarPosition.z;
  using B = vr::ControllerButton;
  for (vr::HandSide side : sides) {
    if (input->GetPressDown(side, B::StickUp) && newZ < startZ + kForwardLimit)
      ChangeAvatarPosition(0.0f, kForwardStep);
    if (input->GetPressDown(side, B::StickDown) && newZ > startZ - kForwardLimit)
      ChangeAvatarPosition(0.0f, -kForwardStep);
    if (input->GetPressDown(side, B::StickRight) && newY < startY + kHeightLimit)
      ChangeAvatarPosition(kHeightStep, 0.0f);
    if (input->GetPressDown(side, B::StickLeft) && newY > startY - kHeightLimit)
      ChangeAvatarPosition(-kHeightStep, 0.0f);
    if (input->GetPressDown(side, B::Primary)) ResetAvatar();
  }
}

// Turns the object to look the way the camera looks, not at the camera, and keeps its own roll.
// Recent results are stored by their inputs, and a match reuses the stored rotation.
void AvatarPlacement::LookAtRotation(engine::SceneObject& go) {
  const engine::SceneObject* camera = _camera.Get();
  if (camera == nullptr) {
    ReportMissing("_camera");
    return;
  }
  const interaction::ViewInputs inputs = interaction::ViewInputs::Of(go, *camera);
  for (const Facing& f : facings_) {
    // The kept flag stops a slot that was never filled from counting as a match.
    if (f.kept && f.inputs.Same(inputs)) {
      go.SetLocalRotation(f.turned);
      return;
    }
  }
  const glm::vec3 before = go.eulerAngles();
  go.LookAt(go.position() + camera->forward(), camera->up());
  const glm::vec3 after = go.eulerAngles();
  // LookAt also sets the roll, so the z angle from before is put back.
  go.SetEulerAngles({after.x, after.y, before.z});
  facings_[nextFacing_] = {.inputs = inputs, .turned = go.localRotation(), .kept = true};
  // The slots are filled in a ring, so a new result replaces the oldest one.
  nextFacing_ = (nextFacing_ + 1) % kKeptFacings;
}

}  // namespace story
