#pragma once

#include "engine/handle.hpp"
#include "engine/presentation.hpp"
#include "engine/scene.hpp"

namespace interaction {
class HoloWatch;
class VRButton;
}  // namespace interaction
namespace story {
class Tutorial;
}
namespace vr {
class Grabbable;
class PlacementAnchor;
}  // namespace vr

namespace scenes::tutorial {

// Handles to what the tutorial room holds, for the program and the tests.
struct TutorialRoom {
  engine::Handle<story::Tutorial> tutorial;
  engine::Handle<engine::UIButton> forwardButton;
  engine::Handle<engine::UIButton> backButton;
  engine::Handle<engine::UIButton> startButton;
  engine::Handle<interaction::VRButton> watchActivationButton;  // the watch's own push button
  engine::Handle<interaction::HoloWatch> watch;
  engine::Handle<vr::Grabbable> boy;
  engine::Handle<vr::Grabbable> girl;
  engine::Handle<vr::PlacementAnchor> avatarAnchor;
  engine::Handle<vr::PlacementAnchor> startAnchorBoy;
  engine::Handle<vr::PlacementAnchor> startAnchorGirl;
};

// The tutorial's objects: the instruction panel with its slides and buttons, the avatar-position panel, the
// boy and girl figures on their start anchors with halos and spinners, the avatar anchor with the figures'
// previews, the wrist watch with its push button, notification and sound on the left wrist, and the black
// screen before the view. `head` carries the main camera; `leftHand` is the avatar's left wrist.
TutorialRoom BuildTutorialRoom(engine::Scene& scene, engine::SceneObject& head,
                               engine::SceneObject& leftHand);

}  // namespace scenes::tutorial
