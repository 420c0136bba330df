#pragma once

#include <glm/glm.hpp>

#include "engine/event.hpp"
#include "engine/handle.hpp"
#include "engine/routine.hpp"
#include "engine/scene_object.hpp"
#include "engine/script.hpp"
#include "vr/hand.hpp"

namespace engine {
class Animator;
}
namespace vr {
class AvatarController;
class Grabbable;
struct GrabEvent;
}  // namespace vr

namespace interaction {

class GrabbableObjectCounter;
class VRButton;

// The two-handed information canvas of a grabbable component (on the component's own object). While one hand
// holds the component, the other, free hand coming close shows an activation object with a push button
// (pressable 0.85 s after the hand came) and takes the pointing pose; the button toggles the canvas, which
// opens beside the component while the hand stays near, the view test passes and nothing else is held. The
// canvas always turns to face along the main camera's view. The object's tag is "ActiveHandDetection" while
// the component is held and "HandDetection" once it is let go or placed.
class ObjectCanvas final : public engine::Script {
 public:
  std::string ErrorOwner() const override { return NamedOwner("ObjectCanvas"); }

  static constexpr double kButtonDelaySeconds = 0.85;
  static constexpr double kCloseSeconds = 0.37;
  static constexpr const char* kActiveTag = "ActiveHandDetection";
  static constexpr const char* kIdleTag = "HandDetection";

  engine::Handle<engine::SceneObject> infoCanvasActivation;  // carries the push button
  engine::Handle<engine::SceneObject> infoCanvas;
  engine::Handle<engine::Animator> informationCanvasAnimator;  // triggers "Open" and "Close"
  float activationRange = 30.0f;  // world units: a free hand closer than this brings up the activation
  float pointingRange = 40.0f;    // world units: a free hand closer than this counts as near
  float openAngle = 0.0f;         // view test limit, degrees (exclusive)
  glm::vec3 positionRight{0.0f};  // local position of the canvas while the right hand holds the component
  glm::vec3 positionLeft{0.0f};

  // Bound to the activation button's press: switches the canvas on or off.
  void ToggleCanvas() { canvasActive = !canvasActive; }
  bool isBeingGrabbed() const;

 protected:
  // See the lifecycle block in engine/script.hpp.
  void OnEnable() override;
  void OnStart() override;
  void OnFrame() override;

 private:
  void GrabbableObject_Grabbed(vr::Grabbable& sender, const vr::GrabEvent& e);
  void GrabbableObject_Released(vr::Grabbable& sender, const vr::GrabEvent& e);
  void GrabbableObject_Placed(vr::Grabbable& sender, const vr::GrabEvent& e);
  void RelasedOrPlaced(const vr::GrabEvent& e);
  bool RightHandDetection() { return HandDetection(vr::HandSide::Right); }
  bool LeftHandDetection() { return HandDetection(vr::HandSide::Left); }
  bool HandDetection(vr::HandSide side);
  void FollowApproach(bool approaching);
  void ActivateCanvas();
  void WithdrawActivation();
  void StartClose();
  bool ViewTestPasses() const;
  engine::Routine ActivateButton();
  engine::Routine CloseCanvas();

  engine::Handle<vr::AvatarController> avatarController;
  engine::Handle<GrabbableObjectCounter> _grabbableObjectCounter;
  engine::Handle<engine::SceneObject> cam;
  engine::Handle<vr::Grabbable> component;
  engine::Handle<VRButton> activatorButton;
  bool rightHandNear = false, leftHandNear = false;
  bool rightHandInActivationRange = false, leftHandInActivationRange = false;
  bool rightGrab = false, leftGrab = false;  // held by that hand since the last release or placement
  glm::vec3 viewDirection{0.0f};
  bool opened = false;  // the view test passed (last frame)
  bool multipleObjectsGrabbed = false;
  bool canvasActive = false;  // switched on with the button
  bool activated = false;     // shown and "Open" set
  bool approaching_ = false;  // a free hand brought up the activation in the last detection
  engine::RoutineId buttonDelay_ = 0;
  engine::RoutineId closing_ = 0;
};

}  // namespace interaction
