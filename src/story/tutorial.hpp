#pragma once

#include <string>
#include <vector>

#include "engine/audio.hpp"
#include "engine/event.hpp"
#include "engine/handle.hpp"
#include "engine/presentation.hpp"
#include "engine/process_wide.hpp"
#include "engine/routine.hpp"
#include "engine/scene_object.hpp"
#include "story/avatar_placement.hpp"

namespace interaction {
class VRButton;
}
namespace vr {
class GrabManager;
class Grabbable;
class PlacementAnchor;
struct GrabEvent;
}  // namespace vr

namespace story {

// Runs the tutorial scene: one instruction slide at a time with forward and back, the choice of the
// narrator by placing the boy or the girl figure on the avatar anchor (the process-wide voiceIndex the
// story reads), the watch gate and its activation, and the start of the story scene. Every frame derives
// buttons, watch, figures, anchor objects, halos and slides from tutorialStep and a few flags; the step
// moves through the public operations (bound to the scene's buttons) and the grab manager's events.
class Tutorial final : public AvatarPlacement {
 public:
  static constexpr float kHaloReach = 0.4f;  // a hand closer than this to a halo shows it
  static constexpr float kPanelFadeSeconds = 0.45f;
  static constexpr double kSwitchSceneSeconds = 0.5;
  static constexpr double kBlackScreenSeconds = 1.0;
  static constexpr int kStoryScene = 1;

  Tutorial() : AvatarPlacement("Tutorial") {}

  int tutorialStep = 0;  // the slide with this index is the only one shown
  // The chosen narrator voice: 0 none, 1 boy, 2 girl. Survives the load of the story scene.
  static inline int voiceIndex = 0;
  static inline const engine::ProcessWide processWide_{
      "Tutorial", {{"voiceIndex", voiceIndex, engine::RunReset::Clears}}};

  engine::Handle<engine::UIButton> forwardButton;
  engine::Handle<engine::UIButton> backButton;
  engine::Handle<interaction::VRButton> watchActivationButton;
  engine::Handle<engine::UIButton> startButton;
  engine::Handle<engine::SceneObject> notification;  // shown on the first placement before the activation
  engine::Handle<engine::AudioSource> holoWatchAudio;
  engine::Handle<vr::Grabbable> boyAvatar;              // tagged "Boy"
  engine::Handle<vr::Grabbable> girlAvatar;             // tagged "Girl"
  engine::Handle<vr::PlacementAnchor> startAnchorBoy;   // tagged "StartAnchor"
  engine::Handle<vr::PlacementAnchor> startAnchorGirl;  // tagged "StartAnchor"
  engine::Handle<engine::SceneObject> anchorBoy;        // the boy's object at the avatar anchor
  engine::Handle<engine::SceneObject> anchorGirl;
  engine::Handle<engine::SceneObject> haloAnchorBoy;
  engine::Handle<engine::SceneObject> haloAnchorGirl;
  engine::Handle<engine::SceneObject> setAvatarPosition;  // the avatar-position panel
  engine::Handle<engine::SceneObject> blackScreen;
  std::vector<engine::Handle<engine::SceneObject>> tutorialSlides;  // in step order

  // Bound to the scene's buttons; none of them tests a bound.
  void TutorialForward();
  void TutorialBack();
  void SetTutorialStep(int index);
  void ActivateWatch();
  void StartTav();

 protected:
  // See the lifecycle block in engine/script.hpp.
  void OnCreate() override;
  void OnEnable() override;
  void OnFrame() override;

 private:
  void TutorialController();
  void HaloBehavior();
  bool HaloShows(const engine::SceneObject& halo) const;
  engine::Routine FadeOut();
  engine::Routine SwitchScene();
  engine::Routine FadeBlackScreen();
  void RequestBlackFade(float fadeOutTime);

  void GrabManager_Grabbed(vr::GrabManager& sender, const vr::GrabEvent& e);
  void GrabManager_Released(vr::GrabManager& sender, const vr::GrabEvent& e);
  void GrabManager_Placed(vr::GrabManager& sender, const vr::GrabEvent& e);
  void GrabManager_Removed(vr::GrabManager& sender, const vr::GrabEvent& e);
  void GrabManager_Removing(vr::GrabManager& sender, const vr::GrabEvent& e);
  void ReturnToStartAnchor(vr::Grabbable& figure, const engine::Handle<vr::PlacementAnchor>& anchor,
                           const char* field, bool& inStartAnchor);
  void SetSpinnersActive(const engine::SceneObject& figure, bool active);
  void SetObjectActive(const engine::Handle<engine::SceneObject>& object, bool active, const char* field);
  void SetInteractable(const engine::Handle<engine::UIButton>& button, bool interactable, const char* field);
  void SetGrabbable(const engine::Handle<vr::Grabbable>& figure, bool grabbable, const char* field);
  bool IsGrabbed(const engine::Handle<vr::Grabbable>& figure) const;

  bool firstTime = true;  // the watch has not been activated yet
  bool avatarCurrentlyPlaced = false;
  bool avatarPlaced = false;
  bool watchActivated = false;
  bool boyInStartAnchor = true;
  bool girlInStartAnchor = true;
  bool avatarSet = false;  // the avatar-position panel has been faded out

  engine::Handle<vr::GrabManager> grabManager_;  // the one subscribed to
};

}  // namespace story
