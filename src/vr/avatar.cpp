#include "vr/avatar.hpp"

#include "engine/engine.hpp"
#include "vr/controller_input.hpp"
#include "vr/grabber.hpp"

namespace vr {

LocalAvatar* LocalAvatar::Of(engine::Scene& scene) { return scene.FindActive<LocalAvatar>(); }

AvatarController* LocalAvatar::ControllerOf(engine::Scene& scene) {
  LocalAvatar* avatar = Of(scene);
  return avatar != nullptr ? avatar->controller() : nullptr;
}

engine::SceneObject* LocalAvatar::HandBone(HandSide side) const {
  return side == HandSide::Left ? leftHand.Get() : rightHand.Get();
}

glm::vec3 LocalAvatar::HandPosition(HandSide side) const {
  const engine::SceneObject* bone = HandBone(side);
  return bone != nullptr ? bone->position() : glm::vec3(0.0f);
}

AvatarController* LocalAvatar::controller() const { return object().Get<AvatarController>(); }

ControllerInput* LocalAvatar::input() const { return object().Get<ControllerInput>(); }

std::string LocalAvatar::RuntimeHandPose(HandSide side) const {
  if (const engine::SceneObject* bone = HandBone(side)) {
    if (const auto* grabber = bone->Get<Grabber>(); grabber != nullptr && grabber->held() != nullptr)
      return "Grab";
  }
  const AvatarController* c = controller();
  return c != nullptr ? c->DefaultPoseOverride(side) : "Default";
}

void LocalAvatar::Teleport(const glm::vec3& position, const glm::quat& rotation) {
  object().SetPosition(position);
  object().SetRotation(rotation);
}

void LocalAvatar::ApplyHandTargets() {
  for (size_t i = 0; i < 2; ++i) {
    if (!targets_[i]) continue;
    if (engine::SceneObject* bone = HandBone(static_cast<HandSide>(i))) bone->SetPosition(*targets_[i]);
    targets_[i].reset();
  }
}

bool ControllerInput::GetPressDown(HandSide hand, ControllerButton button) const {
  auto it = pressFrame_.find({hand, button});
  return it != pressFrame_.end() && it->second == engine().frameCount();
}

void ControllerInput::PressDown(HandSide hand, ControllerButton button) {
  pressFrame_[{hand, button}] = engine().frameCount();
}

void ControllerInput::SendHapticClick(HandSide hand, std::string clip, float amplitude, float duration,
                                      bool mixed) {
  haptics_.push_back({hand, std::move(clip), amplitude, duration, mixed, engine().time()});
}

}  // namespace vr
