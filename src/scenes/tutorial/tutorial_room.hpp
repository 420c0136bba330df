#pragma once

#include "engine/handle.hpp"
#include "engine/presentation.hpp"
#include "engine/scene.hpp"
#include "scenes/builders.hpp"

namespace interaction {
class HoloWatch;
class VRButton;
}  // namespace interaction
namespace story {
class Tutorial;
}

namespace scenes::tutorial {

// Handles to what the tutorial room holds, for the program and the tests.
struct TutorialRoom {
  Handle<story::Tutorial> tutorial;
  Handle<engine::UIButton> forwardButton;
  Handle<engine::UIButton> backButton;
  Handle<engine::UIButton> startButton;
  Handle<interaction::VRButton> watchActivationButton;  // the watch's own push button
  Handle<interaction::HoloWatch> watch;
  Handle<vr::Grabbable> boy;
  Handle<vr::Grabbable> girl;
  Handle<vr::PlacementAnchor> avatarAnchor;
  Handle<vr::PlacementAnchor> startAnchorBoy;
  Handle<vr::PlacementAnchor> startAnchorGirl;
};

// The tutorial's objects around the avatar `rig`: the instruction panel with its slides and buttons, the
// avatar-position panel, the boy and girl figures on their start anchors with halos and spinners, the
// avatar anchor with the figures' previews, the wrist watch with its push button, notification and sound on
// the left wrist, and the black screen before the view.
// Scene data: "Zurück" and "Start" are built not interactable (the step machine first runs after the first
// frame's presses). The watch activation button is the watch's own push button: a press toggles the watch
// and activates it, and the tutorial lets it take presses from step 3 on. The figures are put on their start
// anchors while the scene is built, before anything listens, so the grab bookkeeping lists no placement for
// them.
TutorialRoom BuildTutorialRoom(engine::Scene& scene, const AvatarRig& rig);

}  // namespace scenes::tutorial
