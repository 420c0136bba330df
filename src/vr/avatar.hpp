#pragma once

#include <array>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <optional>
#include <string>

#include "engine/attachment.hpp"
#include "engine/handle.hpp"
#include "engine/scene.hpp"
#include "engine/scene_object.hpp"
#include "vr/hand.hpp"
#include "vr/hand_pose.hpp"

namespace vr {

class ControllerInput;

// The avatar controller: the default pose override per hand, the pose a hand shows while it grabs nothing.
// Several scripts write it; within a frame the last writer wins.
class AvatarController final : public engine::Attachment {
 public:
  void SetDefaultPoseOverride(HandSide side, std::string pose) { overrides_[Index(side)] = std::move(pose); }
  const std::string& DefaultPoseOverride(HandSide side) const { return overrides_[Index(side)]; }

 private:
  static size_t Index(HandSide s) { return static_cast<size_t>(s); }
  std::array<std::string, 2> overrides_{"Default", "Default"};
};

// The local avatar of a scene: the camera (head), the hand bones (wrists) and the avatar controller on the
// same object. It runs the frame's avatar stage, in this order: the hands move to the player driver's
// targets; the grab manager carries out the hands' grab and release requests and moves what they hold; the
// camera fades advance.
class LocalAvatar final : public engine::Attachment {
 public:
  engine::Handle<engine::SceneObject> head;  // carries the main camera
  engine::Handle<engine::SceneObject> leftHand;
  engine::Handle<engine::SceneObject> rightHand;

  // The first active avatar of the scene, or nullptr.
  static LocalAvatar* Of(engine::Scene& scene);
  // The avatar controller of the scene's local avatar, or nullptr.
  static AvatarController* ControllerOf(engine::Scene& scene);

  // The wrist of a hand, and the head; a missing one writes one error line and reads nullptr.
  engine::SceneObject* HandBone(HandSide side) const;
  engine::SceneObject* Head() const;
  // World position of a wrist (the origin when the bone is missing).
  glm::vec3 HandPosition(HandSide side) const;
  AvatarController* controller() const;
  // The controller input on the avatar's object, or nullptr.
  ControllerInput* input() const;
  // The pose a hand shows now: "Grab" while it holds something, else its default pose override.
  HandPose RuntimeHandPose(HandSide side) const;
  // Moves the avatar at once: it turns to `rotation` and the floor point under its camera lands on
  // `position`. The head keeps its height and its turn inside the avatar.
  void Teleport(const glm::vec3& position, const glm::quat& rotation);

  // Set by the input stage; applied in the avatar stage.
  void SetHandTarget(HandSide side, const glm::vec3& worldPosition) {
    targets_[static_cast<size_t>(side)] = worldPosition;
  }
  // The wrist turns by `turn` (a world rotation about the wrist) in the avatar stage; turns set in one frame
  // add up, the later one applied after the earlier.
  void TurnHand(HandSide side, const glm::quat& turn) {
    auto& pending = turns_[static_cast<size_t>(side)];
    pending = turn * pending.value_or(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  }

  std::string ErrorOwner() const override { return "LocalAvatar"; }

 protected:
  void OnCreate() override;

 private:
  void AvatarStage();
  void ApplyHandTargets();

  std::array<std::optional<glm::vec3>, 2> targets_;
  std::array<std::optional<glm::quat>, 2> turns_;
  engine::KeptGet<ControllerInput> input_;
};

}  // namespace vr
