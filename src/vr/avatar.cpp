/*
 * Finds a scene's local avatar, answers where its head and hands are and which pose a hand shows,
 * and runs the avatar's part of each frame. Creation registers the stage; hand targets and turns
 * stored before it are used up there once. The hands move before the grab manager runs, so held
 * objects follow this frame's hand positions.
 */
#include "vr/avatar.hpp"

#include "vr/camera_fade.hpp"
#include "vr/controller_input.hpp"
#include "vr/grab_manager.hpp"
#include "vr/grabber.hpp"

namespace vr {

LocalAvatar* LocalAvatar::Of(engine::Scene& scene) { return scene.FindActive<LocalAvatar>(); }

AvatarController* LocalAvatar::ControllerOf(engine::Scene& scene) {
  LocalAvatar* avatar = Of(scene);
  return avatar != nullptr ? avatar->controller() : nullptr;
}

engine::SceneObject* LocalAvatar::HandBone(HandSide side) const {
  return side == HandSide::Left ? Need(leftHand, "leftHand") : Need(rightHand, "rightHand");
}

engine::SceneObject* LocalAvatar::Head() const { return Need(head, "head"); }

glm::vec3 LocalAvatar::HandPosition(HandSide side) const {
  const engine::SceneObject* bone = HandBone(side);
  return bone != nullptr ? bone->position() : glm::vec3(0.0f);
}

AvatarController* LocalAvatar::controller() const { return object().Get<AvatarController>(); }

ControllerInput* LocalAvatar::input() const { return input_.Of(object()); }

HandPose LocalAvatar::RuntimeHandPose(HandSide side) const {
  if (const engine::SceneObject* bone = HandBone(side)) {
    if (const auto* grabber = bone->Get<Grabber>(); grabber != nullptr && grabber->held() != nullptr)
      return {"Grab"};
  }
  const AvatarController* c = controller();
  return {c != nullptr ? c->DefaultPoseOverride(side) : "Default"};
}

void LocalAvatar::Teleport(const glm::vec3& position, const glm::quat& rotation) {
  engine::SceneObject& root = object();
  // The head's offset from the avatar's origin in the avatar's own axes; its floor point lies below it.
  glm::vec3 headOffset(0.0f);
  if (const engine::SceneObject* camera = Head()) {
    headOffset = glm::inverse(root.rotation()) * (camera->position() - root.position());
  }
  root.SetRotation(rotation);
  // The height offset is dropped, so the root takes the height of the given position. With a head
  // offset of (0.5, 1.7, 0), no rotation and a target of (3, 0, 0), the root goes to (2.5, 0, 0)
  // and the camera stands above x = 3.
  root.SetPosition(position - rotation * glm::vec3(headOffset.x, 0.0f, headOffset.z));
}

void LocalAvatar::OnCreate() {
  scene().RegisterStage(engine::Stage::AvatarUpdate, *this, [this] { AvatarStage(); });
}

// The one place the order of the avatar stage is written.
void LocalAvatar::AvatarStage() {
  if (Of(scene()) != this) return;  // only the scene's local avatar runs it
  ApplyHandTargets();
  GrabManager* grabs = GrabManager::Of(scene());
  if (grabs != nullptr && grabs->IsActiveAndEnabled()) grabs->CarryOutRequests();
  for (CameraFade* fade : scene().FindAll<CameraFade>()) {
    if (fade->IsActiveAndEnabled()) fade->Advance();
  }
}

void LocalAvatar::ApplyHandTargets() {
  for (size_t i = 0; i < 2; ++i) {
    engine::SceneObject* bone = HandBone(static_cast<HandSide>(i));
    if (bone != nullptr && targets_[i]) bone->SetPosition(*targets_[i]);
    // The turn multiplies from the left, so it acts in world axes; normalizing keeps rounding
    // errors from building up, since each result is the next turn's input.
    if (bone != nullptr && turns_[i]) bone->SetRotation(glm::normalize(*turns_[i] * bone->rotation()));
    // Cleared even when the bone is missing, so a stale target or turn cannot act in a later
    // frame.
    targets_[i].reset();
    turns_[i].reset();
  }
}

}  // namespace vr
