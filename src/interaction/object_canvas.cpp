/*
 * Grab events set rightGrab, leftGrab and the object's tag; while the tag is the active one,
 * OnFrame measures how near the free hand is, shows or withdraws the activation object, and opens
 * or closes the info canvas. Two routines add the delays: one makes the activator button pressable
 * some time into an approach, the other hides the canvas after its closing animation. Their ids
 * are kept so that a later event can stop a delay that no longer fits.
 */
#include "interaction/object_canvas.hpp"

#include <limits>

#include "engine/animator.hpp"
#include "engine/camera.hpp"
#include "engine/scene.hpp"
#include "interaction/grab_query.hpp"
#include "interaction/grabbable_object_counter.hpp"
#include "interaction/view_facing.hpp"
#include "interaction/vr_button.hpp"
#include "vr/avatar.hpp"
#include "vr/grabbable.hpp"
#include "vr/grabber.hpp"

namespace interaction {

using vr::HandSide;

bool ObjectCanvas::isBeingGrabbed() const { return IsBeingGrabbed(Need(component, "component")); }

void ObjectCanvas::OnEnable() {
  component = object().Get<vr::Grabbable>();
  vr::Grabbable* g = Need(component, "component");
  if (g == nullptr) return;
  g->grabbed.Subscribe(*this, &ObjectCanvas::GrabbableObject_Grabbed);
  g->released.Subscribe(*this, &ObjectCanvas::GrabbableObject_Released);
  g->placed.Subscribe(*this, &ObjectCanvas::GrabbableObject_Placed);
}

void ObjectCanvas::OnStart() {
  if (engine::Camera* camera = scene().MainCamera()) cam = &camera->object();
  avatarController = vr::LocalAvatar::ControllerOf(scene());
  if (vr::LocalAvatar* avatar = vr::LocalAvatar::Of(scene())) {
    _grabbableObjectCounter = avatar->object().Get<GrabbableObjectCounter>();
  }
  // The activation object is usually hidden at load, so its hidden button counts too.
  if (const engine::SceneObject* activation = Need(infoCanvasActivation, "infoCanvasActivation")) {
    const auto buttons = activation->GetAllIncludingInactive<VRButton>();
    if (!buttons.empty()) activatorButton = buttons.front();
  }
}

void ObjectCanvas::OnFrame() {
  const bool detecting = object().tag() == kActiveTag;
  const GrabbableObjectCounter* counter = Need(_grabbableObjectCounter, "_grabbableObjectCounter");
  // Two or more held objects suppress both near flags in HandDetection, so the canvas cannot come
  // up then.
  multipleObjectsGrabbed = detecting && counter != nullptr && counter->grabbedObjectsCounter > 1;
  if (detecting) {
    // Both hands are checked before ActivateCanvas because it reads the flags they refresh; it may
    // withdraw in the same frame an activation just shown. Separate variables make sure the left
    // check runs even when the right one succeeds.
    const bool right = RightHandDetection();
    const bool left = LeftHandDetection();
    FollowApproach(right || left);
    ActivateCanvas();  // reads `opened` as the last frame left it
  }
  const vr::LocalAvatar* avatar = vr::LocalAvatar::Of(scene());
  const engine::SceneObject* head = avatar != nullptr ? avatar->Head() : nullptr;
  const glm::vec3 forward = head != nullptr ? head->forward() : glm::vec3(0.0f);
  // Normalizing a zero vector would give NaN, so a missing head or a tiny forward leaves the
  // direction zero.
  viewDirection = glm::length(forward) > 1e-5f ? glm::normalize(forward) : glm::vec3(0.0f);
  engine::SceneObject* canvas = Need(infoCanvas, "infoCanvas");
  if (const engine::SceneObject* camera = Need(cam, "cam"); canvas != nullptr && camera != nullptr)
    FaceAlongView(*canvas, *camera);
  opened = ViewTestPasses();
}

// The detection of one free hand; the other hand is the one that must hold the component. True when the hand
// brings up the activation this frame.
bool ObjectCanvas::HandDetection(HandSide side) {
  const bool right = side == HandSide::Right;
  const vr::LocalAvatar* avatar = vr::LocalAvatar::Of(scene());
  const engine::SceneObject* bone = avatar != nullptr ? avatar->HandBone(side) : nullptr;
  // With a missing bone the infinite distance fails both range tests, so that hand never counts as
  // near.
  const float d = bone != nullptr ? glm::distance(bone->position(), object().position())
                                  : std::numeric_limits<float>::infinity();
  const bool holds = right ? rightGrab : leftGrab;
  const bool otherHolds = right ? leftGrab : rightGrab;
  const bool near = d < pointingRange && !holds && !multipleObjectsGrabbed;
  const bool inActivationRange = d < activationRange && !holds && !multipleObjectsGrabbed;
  (right ? rightHandNear : leftHandNear) = near;
  (right ? rightHandInActivationRange : leftHandInActivationRange) = inActivationRange;
  // With the component in the right hand, the left must come within activationRange first; once
  // canvasActive is set, being within pointingRange is enough to keep the activation up.
  if (!(otherHolds && (inActivationRange || (canvasActive && near)))) return false;
  if (vr::AvatarController* c = Need(avatarController, "avatarController"))
    c->SetDefaultPoseOverride(side, "Pointing");
  if (engine::SceneObject* activation = Need(infoCanvasActivation, "infoCanvasActivation"))
    activation->SetActive(true);
  return true;
}

// The button delay runs once per approach of the free hand, from its start: a delay left over from an earlier
// approach would make the button pressable too early.
void ObjectCanvas::FollowApproach(bool approaching) {
  // Acts only on the change between frames: an approach lasting 100 frames starts one delay, and
  // its end stops that delay if it is still waiting.
  if (approaching && !approaching_) {
    if (VRButton* button = Need(activatorButton, "activatorButton")) button->interactable = false;
    StopRoutine(buttonDelay_);
    buttonDelay_ = StartRoutine(ActivateButton());
  } else if (!approaching && approaching_) {
    StopRoutine(buttonDelay_);
  }
  approaching_ = approaching;
}

void ObjectCanvas::ActivateCanvas() {
  if (engine::SceneObject* canvas = Need(infoCanvas, "infoCanvas")) {
    if (rightGrab) {
      canvas->SetLocalPosition(positionRight);
    } else if (leftGrab) {
      canvas->SetLocalPosition(positionLeft);
    }
  }
  const bool grabbed = isBeingGrabbed();
  // The canvas needs a held component, a near free hand and a passed view test; until canvasActive
  // is set, the free hand must also be in activation range. When both hands hold the component
  // neither counts as near, so the activation is withdrawn too.
  if (!grabbed || (rightGrab && !leftHandNear) || (leftGrab && !rightHandNear) || !opened ||
      (!canvasActive &&
       ((rightGrab && !leftHandInActivationRange) || (leftGrab && !rightHandInActivationRange)))) {
    WithdrawActivation();
  }
  if (canvasActive && grabbed && opened && (leftHandNear || rightHandNear)) {
    // Keeps the Open trigger to one per opening while the conditions last.
    if (activated) return;
    activated = true;
    // A close still waiting would hide the canvas just shown.
    StopRoutine(closing_);
    if (engine::SceneObject* canvas = Need(infoCanvas, "infoCanvas")) canvas->SetActive(true);
    if (engine::Animator* animator = Need(informationCanvasAnimator, "informationCanvasAnimator"))
      animator->SetTrigger("Open");
    return;
  }
  // Reached on each detecting frame that does not show the canvas, so StartClose has to bear
  // repeated calls.
  activated = false;
  StartClose();
}

void ObjectCanvas::WithdrawActivation() {
  canvasActive = false;
  engine::SceneObject* activation = Need(infoCanvasActivation, "infoCanvasActivation");
  if (activation != nullptr && activation->activeSelf()) activation->SetActive(false);
}

void ObjectCanvas::StartClose() {
  // A second routine would send the Close trigger again while the first is still waiting.
  if (!IsRunning(closing_)) closing_ = StartRoutine(CloseCanvas());
}

bool ObjectCanvas::ViewTestPasses() const {
  const vr::Grabbable* g = Need(component, "component");
  // Measures against the component's right axis, or this object's own when the component is
  // missing.
  const glm::vec3 right = (g != nullptr ? g->object() : object()).right();
  return ViewAngle(viewDirection, right) < openAngle;
}

engine::Routine ObjectCanvas::ActivateButton() {
  co_await engine::Wait(kButtonDelaySeconds);
  if (VRButton* button = Need(activatorButton, "activatorButton")) button->interactable = true;
}

engine::Routine ObjectCanvas::CloseCanvas() {
  engine::SceneObject* canvas = Need(infoCanvas, "infoCanvas");
  // A canvas already hidden ends the routine before the trigger, which makes the repeated calls
  // from ActivateCanvas harmless.
  if (canvas == nullptr || !canvas->activeSelf()) co_return;
  if (engine::Animator* animator = Need(informationCanvasAnimator, "informationCanvasAnimator"))
    animator->SetTrigger("Close");
  co_await engine::Wait(kCloseSeconds);
  if (engine::SceneObject* c = Need(infoCanvas, "infoCanvas")) c->SetActive(false);
  // The button is locked again, so the next opening has to wait out the delay.
  if (VRButton* button = Need(activatorButton, "activatorButton")) button->interactable = false;
  if (approaching_) {
    // The hand is still there: the button comes back after a fresh delay.
    StopRoutine(buttonDelay_);
    buttonDelay_ = StartRoutine(ActivateButton());
  }
}

void ObjectCanvas::GrabbableObject_Grabbed(vr::Grabbable& /*sender*/, const vr::GrabEvent& e) {
  const vr::Grabber* grabber = e.grabber.Get();
  // A grab whose grabber is gone counts as one by the left hand.
  if (grabber != nullptr && grabber->side == HandSide::Right) {
    rightGrab = true;
  } else {
    leftGrab = true;
  }
  object().SetTag(kActiveTag);
}

void ObjectCanvas::GrabbableObject_Released(vr::Grabbable& /*sender*/, const vr::GrabEvent& e) {
  RelasedOrPlaced(e);
}

void ObjectCanvas::GrabbableObject_Placed(vr::Grabbable& /*sender*/, const vr::GrabEvent& e) {
  RelasedOrPlaced(e);
}

// Clears one hand's flag while the component is still held, otherwise ends the whole interaction.
// An event without a grabber takes the second path, as it names no hand to clear.
void ObjectCanvas::RelasedOrPlaced(const vr::GrabEvent& e) {
  const vr::Grabber* grabber = e.grabber.Get();
  if (grabber != nullptr && isBeingGrabbed()) {
    // One of two hands let go: the other still holds the component, so detection goes on.
    (grabber->side == HandSide::Right ? rightGrab : leftGrab) = false;
    return;
  }
  object().SetTag(kIdleTag);
  canvasActive = false;
  if (engine::SceneObject* activation = Need(infoCanvasActivation, "infoCanvasActivation"))
    activation->SetActive(false);
  StartClose();
  rightGrab = false;
  leftGrab = false;
  // With the idle tag OnFrame no longer calls this, so the approach must end here. Otherwise the
  // delay would run on, and a hand already near at the next grab would not start a new one.
  FollowApproach(false);
}

}  // namespace interaction
