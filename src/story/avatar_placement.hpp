#pragma once

#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/handle.hpp"
#include "engine/routine.hpp"
#include "engine/scene_object.hpp"
#include "engine/script.hpp"
#include "interaction/view_facing.hpp"
#include "vr/hand.hpp"

namespace vr {
class LocalAvatar;
}

namespace story {

// What the tutorial and the story scripts share, under the same names: the avatar held on the scene's
// start pose while the settle routine runs, its adjustment with the controller sticks within limits around
// the start position, and the turning of a display to face along the view while keeping its own roll.
class AvatarPlacement : public engine::Script {
 public:
  static constexpr float kForwardStep = 0.1f;   // world units per stick press, up and down
  static constexpr float kHeightStep = 0.1f;    // world units per stick press, right and left
  static constexpr float kForwardLimit = 0.5f;  // around the start z
  static constexpr float kHeightLimit = 0.3f;   // around the start y
  static constexpr double kSettleSeconds = 0.5;

  glm::vec3 avatarStartPosition{0.0f};                    // the start floor position
  glm::quat avatarStartRotation{1.0f, 0.0f, 0.0f, 0.0f};  // the start facing, used by every teleport

  // Teleports the avatar to the start pose and forgets the adjustment.
  void ResetAvatar();
  // Shifts the adjusted position by (0, heightChange, forwardChange) and teleports there.
  void ChangeAvatarPosition(float heightChange, float forwardChange);

  std::string ErrorOwner() const override { return who_; }

 protected:
  // `who` names the script in its error lines.
  explicit AvatarPlacement(const char* who) : who_(who) {}

  // Takes the framework manager (the scene's local avatar) and the main camera's transform.
  void TakeAvatarAndCamera();
  // The settle routine: after kSettleSeconds the frame update stops holding the avatar on its start pose.
  engine::Routine FixAvatarPosition();
  // One frame of the stick adjustment for `sides`, in order; the start and adjusted y and z are read once,
  // before the first test, and serve every side.
  void AdjustAvatarFromSticks(std::initializer_list<vr::HandSide> sides);
  // Turns `go` so its forward runs along the camera's forward (the camera's up as the hint), keeping its
  // roll.
  void LookAtRotation(engine::SceneObject& go);

  glm::vec3 newAvatarPosition{0.0f};     // y the height, z the forward position; x never changes
  glm::vec3 positionChangeVector{0.0f};  // the last step: (0, height change, forward change)
  engine::Handle<vr::LocalAvatar> _vrManager;
  engine::Handle<engine::SceneObject> _camera;
  bool avatarReset = false;  // the settle time is over; never set back

 private:
  void TeleportTo(const glm::vec3& position);

  // One turn of a display kept with what it read: the same inputs give the same rotation, so a display at
  // rest under a camera at rest is not turned afresh in every frame.
  struct Facing {
    interaction::ViewInputs inputs;
    glm::quat turned{1.0f, 0.0f, 0.0f, 0.0f};
    bool kept = false;
  };
  static constexpr std::size_t kKeptFacings = 2;  // the displays turned in every frame
  Facing facings_[kKeptFacings];
  std::size_t nextFacing_ = 0;  // the slot a new set of inputs takes
  const char* who_;
};

}  // namespace story
