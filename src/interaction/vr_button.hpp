#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "engine/event.hpp"
#include "engine/handle.hpp"
#include "engine/process_wide.hpp"
#include "engine/routine.hpp"
#include "engine/scene_object.hpp"
#include "engine/script.hpp"
#include "vr/hand.hpp"

namespace engine {
class Camera;
class Renderer;
}  // namespace engine
namespace vr {
class AvatarController;
class LocalAvatar;
}  // namespace vr

namespace interaction {

// A push button in the scene, pressed by a finger tip of the local avatar. Its object carries a renderer and
// a trigger collider. A touch counts while the renderer is in view (and, with useViewAngle, the button
// inside the view cone): it clicks the touching hand's controller (when the scene has a local avatar), and
// the listeners of onPressed run when the button is interactable and that hand holds nothing; then the
// button rests for 0.3 s. A hand within pointingRange takes the "Pointing" pose and returns to "Default"
// 0.05 s after it leaves every button.
class VRButton final : public engine::Script {
 public:
  static constexpr double kCooldownSeconds = 0.3;
  static constexpr double kStopPointingSeconds = 0.05;
  static constexpr const char* kClickClip = "click";  // the haptic clip of a touch

  bool interactable = true;      // a press calls the listeners only while set
  bool currentlyActive = false;  // read by no behaviour
  float pointingRange = 0.3f;    // world units: a hand closer than this points
  engine::ActionList onPressed;  // called once per accepted press, in the bound order
  bool useViewAngle = false;     // a press also needs the button inside the view cone
  float angle = 0.0f;            // full opening of the view cone, degrees
  bool allowPointingOfRightHand = true;
  bool allowPointingOfLeftHand = true;

  std::string ErrorOwner() const override { return NamedOwner("VRButton"); }

  // Shared by all buttons: some button holds that hand in the pointing pose.
  static inline bool rightHandIsPointing = false;
  static inline bool leftHandIsPointing = false;
  // Rewritten by the buttons as hands come and go; the run's reset leaves them.
  static inline const engine::ProcessWide processWide_{
      "VRButton",
      {{"rightHandIsPointing", rightHandIsPointing, engine::RunReset::Keeps},
       {"leftHandIsPointing", leftHandIsPointing, engine::RunReset::Keeps}}};

 protected:
  // See the lifecycle block in engine/script.hpp.
  void OnStart() override;
  void OnFrame() override;
  void OnTriggerContact(engine::Collider& other) override;

 private:
  void HandPosCheck();
  bool IsHandInside(const vr::LocalAvatar& avatar, vr::HandSide side) const;
  void UpdatePointing(vr::HandSide side, bool inside, bool wasInside, bool allowed);
  bool IsLookingAtObject(const engine::Camera* camera, float tolerance) const;
  bool CoolingDown();
  void StartCooldown();
  engine::Routine ButtonPressCooldown();
  engine::Routine StopPointingRight();
  engine::Routine StopPointingLeft();
  engine::Routine StopPointing(vr::HandSide side);
  void SetPose(vr::HandSide side, const char* pose);
  engine::KeptGet<engine::Renderer> renderer_;
  // What the view values read: the camera and renderer, their pose stamps up the chain, the camera's view
  // fields, the renderer's bounds and the cone, the floats bit for bit. The same key gives the same values.
  struct ViewKey {
    engine::Handle<engine::Camera> camera;
    engine::Handle<engine::Renderer> renderer;
    std::uint64_t cameraStamp = 0;
    std::uint64_t buttonStamp = 0;
    std::array<std::uint32_t, 11> fields{};  // view fields, bounds centre and size, cone
    bool operator==(const ViewKey&) const = default;
  };
  ViewKey ViewKeyOf(const engine::Camera* camera, const engine::Renderer* renderer) const;

  bool isVisible = false;  // view values of the last frame update
  bool isInAngle = false;
  std::optional<ViewKey> viewKey_;              // the inputs of the view values above
  engine::Handle<engine::SceneObject> presser;  // object of the last collider that touched the button
  engine::Handle<vr::AvatarController> avatarController;
  bool pressCooldown = false;
  bool isRightHandInsideBox = false;
  bool isLeftHandInsideBox = false;
  bool wasRightHandInsideBox = false;
  bool wasLeftHandInsideBox = false;
  std::int64_t pressMicros_ = 0;  // play time of the last accepted press
  engine::RoutineId cooldownRoutine_ = 0;
};

}  // namespace interaction
