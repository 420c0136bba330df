#include "interaction/vr_button.hpp"

#include <bit>
#include <glm/glm.hpp>

#include "engine/camera.hpp"
#include "engine/physics.hpp"
#include "engine/renderer.hpp"
#include "engine/rotation.hpp"
#include "interaction/grabbable_object_counter.hpp"
#include "vr/avatar.hpp"
#include "vr/controller_input.hpp"
#include "vr/finger_tip.hpp"
#include "vr/grabber.hpp"

namespace interaction {

using vr::HandSide;

void VRButton::OnStart() { avatarController = vr::LocalAvatar::ControllerOf(scene()); }

void VRButton::OnFrame() {
  HandPosCheck();
  const engine::Camera* camera = scene().MainCamera();
  const engine::Renderer* renderer = renderer_.Of(object());
  // A button and a camera at rest keep their view values.
  const ViewKey key = ViewKeyOf(camera, renderer);
  if (viewKey_ == key) return;
  isVisible = engine::IsVisibleFromCamera(camera, renderer);
  isInAngle = IsLookingAtObject(camera, angle);
  viewKey_ = key;
}

VRButton::ViewKey VRButton::ViewKeyOf(const engine::Camera* camera, const engine::Renderer* renderer) const {
  ViewKey key;
  key.camera = const_cast<engine::Camera*>(camera);
  key.renderer = const_cast<engine::Renderer*>(renderer);
  key.cameraStamp = camera != nullptr ? camera->object().poseStampInHierarchy() : 0;
  key.buttonStamp = object().poseStampInHierarchy();
  auto bits = [](float f) { return std::bit_cast<std::uint32_t>(f); };
  const glm::vec3 center = renderer != nullptr ? renderer->boundsCenter : glm::vec3(0.0f);
  const glm::vec3 size = renderer != nullptr ? renderer->boundsSize : glm::vec3(0.0f);
  key.fields = {camera != nullptr ? bits(camera->fieldOfView) : 0u,
                camera != nullptr ? bits(camera->aspect) : 0u,
                camera != nullptr ? bits(camera->nearPlane) : 0u,
                camera != nullptr ? bits(camera->farPlane) : 0u,
                bits(center.x),
                bits(center.y),
                bits(center.z),
                bits(size.x),
                bits(size.y),
                bits(size.z),
                bits(angle)};
  return key;
}

void VRButton::HandPosCheck() {
  const vr::LocalAvatar* avatar = vr::LocalAvatar::Of(scene());
  if (avatar == nullptr) return;
  // Both hands are measured before any pose is written.
  isRightHandInsideBox = IsHandInside(*avatar, HandSide::Right);
  isLeftHandInsideBox = IsHandInside(*avatar, HandSide::Left);
  UpdatePointing(HandSide::Right, isRightHandInsideBox, wasRightHandInsideBox, allowPointingOfRightHand);
  UpdatePointing(HandSide::Left, isLeftHandInsideBox, wasLeftHandInsideBox, allowPointingOfLeftHand);
  wasRightHandInsideBox = isRightHandInsideBox;
  wasLeftHandInsideBox = isLeftHandInsideBox;
}

bool VRButton::IsHandInside(const vr::LocalAvatar& avatar, HandSide side) const {
  const engine::SceneObject* bone = avatar.HandBone(side);
  return bone != nullptr && glm::distance(bone->position(), object().position()) < pointingRange;
}

void VRButton::UpdatePointing(HandSide side, bool inside, bool wasInside, bool allowed) {
  if (!allowed) return;
  if (inside) {
    SetPose(side, "Pointing");
    (side == HandSide::Right ? rightHandIsPointing : leftHandIsPointing) = true;
  } else if (wasInside) {
    StartRoutine(side == HandSide::Right ? StopPointingRight() : StopPointingLeft());
  }
}

engine::Routine VRButton::StopPointingRight() { return StopPointing(HandSide::Right); }
engine::Routine VRButton::StopPointingLeft() { return StopPointing(HandSide::Left); }

engine::Routine VRButton::StopPointing(HandSide side) {
  bool& pointing = side == HandSide::Right ? rightHandIsPointing : leftHandIsPointing;
  pointing = false;
  co_await engine::Wait(kStopPointingSeconds);
  // Another button that took the hand in the meantime has set the flag again and keeps the pose.
  if (!pointing) SetPose(side, "Default");
}

void VRButton::SetPose(HandSide side, const char* pose) {
  if (vr::AvatarController* c = avatarController.Get()) c->SetDefaultPoseOverride(side, pose);
}

bool VRButton::IsLookingAtObject(const engine::Camera* camera, float tolerance) const {
  if (camera == nullptr) return false;
  // `angle` is the cone's full opening; the boundary is inside.
  return engine::AngleDegrees(object().position() - camera->position(), camera->forward()) <=
         tolerance * 0.5f;
}

void VRButton::OnTriggerContact(engine::Collider& other) {
  presser = &other.object();
  const auto* tip = other.object().Get<vr::FingerTip>();
  if (tip == nullptr || CoolingDown() || (useViewAngle && !isInAngle) || !isVisible) return;
  const vr::Grabber* grabber = tip->Need(tip->grabber, "grabber");
  if (grabber == nullptr) return;
  const HandSide hand = grabber->side;
  // Without a local avatar there is nothing to click, but the touch still presses.
  const vr::LocalAvatar* avatar = vr::LocalAvatar::Of(scene());
  if (vr::ControllerInput* input = avatar != nullptr ? avatar->input() : nullptr) {
    input->SendHapticClick(hand, kClickClip, 1.0f, 0.05f, true);  // sent whatever follows
  }
  if (!interactable) return;
  const bool holding =
      hand == HandSide::Right ? GrabbableObjectCounter::grabbingRight : GrabbableObjectCounter::grabbingLeft;
  if (holding) return;
  onPressed.Invoke(*this, "onPressed");
  StartCooldown();
}

// The cooldown routine ends with the button's object, which would leave a button hidden during its cooldown
// deaf for good once shown again. So once the routine is gone the cooldown ends by the press time: 0.3 s of
// play time after the press, as with the routine. While the routine runs it alone ends the cooldown; else it
// would clear the cooldown of a press accepted in the frame it resumes.
bool VRButton::CoolingDown() {
  if (pressCooldown && !IsRunning(cooldownRoutine_) &&
      timeMicros() - pressMicros_ >= engine::Wait(kCooldownSeconds).micros) {
    pressCooldown = false;
  }
  return pressCooldown;
}

void VRButton::StartCooldown() {
  pressCooldown = true;
  pressMicros_ = timeMicros();
  // A listener may have hidden the button; a routine cannot start on an inactive object.
  cooldownRoutine_ = object().activeInHierarchy() ? StartRoutine(ButtonPressCooldown()) : 0;
}

engine::Routine VRButton::ButtonPressCooldown() {
  co_await engine::Wait(kCooldownSeconds);
  pressCooldown = false;
}

}  // namespace interaction
