/*
 * Runs the tutorial in which the player picks a guide figure and learns to use the watch. Grab
 * events and buttons change a small shared state: the step number, the chosen voice and flags for
 * where the figures stand. TutorialController reads that state on each frame and derives from it
 * which slide, buttons, anchors and halos are active. Handlers therefore mostly change values and
 * leave the display to the next frame. StartTav ends the tutorial by fading to black and loading
 * the story scene.
 */
#include "story/tutorial.hpp"

#include <glm/glm.hpp>

#include "engine/camera.hpp"
#include "interaction/holo_watch.hpp"
#include "interaction/rotate_self.hpp"
#include "interaction/vr_button.hpp"
#include "story/ui_fade.hpp"
#include "vr/avatar.hpp"
#include "vr/camera_fade.hpp"
#include "vr/controller_input.hpp"
#include "vr/grab_manager.hpp"
#include "vr/grabbable.hpp"
#include "vr/placement_anchor.hpp"

namespace story {

namespace {

const char* BoolText(bool value) { return value ? "True" : "False"; }

// An empty handle counts as not tagged, so handlers can test an event without checking its figure
// first.
bool HasTag(const engine::Handle<vr::Grabbable>& g, const char* tag) {
  const vr::Grabbable* grabbable = g.Get();
  return grabbable != nullptr && grabbable->object().tag() == tag;
}

bool OnAnchorTagged(const vr::GrabEvent& e, const char* tag) {
  const vr::PlacementAnchor* anchor = e.anchor.Get();
  return anchor != nullptr && anchor->tag() == tag;
}

}  // namespace

// --- public operations

void Tutorial::TutorialForward() {
  // No upper limit is tested here; TutorialController locks the forward button on the last slide.
  // The back button is locked below step 1 in the same way.
  ++tutorialStep;
  // The first step forward also fades out the panel for setting the avatar position. avatarSet
  // keeps that fade from starting again on later steps.
  if (avatarSet) return;
  StartRoutine(FadeOut());
  avatarSet = true;
}

void Tutorial::TutorialBack() { --tutorialStep; }

void Tutorial::SetTutorialStep(int index) { tutorialStep = index; }

// Clearing firstTime frees the forward and back buttons. watchActivated makes later placements on
// the avatar anchor lead to step 4 and no longer to step 3.
void Tutorial::ActivateWatch() {
  watchActivated = true;
  firstTime = false;
  tutorialStep = 4;
}

void Tutorial::StartTav() {
  log().Info("Lade den Dachboden");
  RequestBlackFade(0.5f);
  // Both routines start together and wait independently; the scene change depends only on the time
  // in SwitchScene.
  StartRoutine(SwitchScene());
  StartRoutine(FadeBlackScreen());
}

// --- lifecycle

void Tutorial::OnCreate() {
  TakeAvatarAndCamera();
  StartRoutine(FixAvatarPosition());
}

void Tutorial::OnEnable() {
  // Held for this enabled span: disabling the script drops all five.
  if (vr::GrabManager* manager = vr::GrabManager::Of(scene())) {
    grabManager_ = manager;
    manager->objectGrabbed.Subscribe(*this, &Tutorial::GrabManager_Grabbed);
    manager->objectReleased.Subscribe(*this, &Tutorial::GrabManager_Released);
    manager->objectPlaced.Subscribe(*this, &Tutorial::GrabManager_Placed);
    manager->objectRemoved.Subscribe(*this, &Tutorial::GrabManager_Removed);
    manager->objectRemoving.Subscribe(*this, &Tutorial::GrabManager_Removing);
  } else {
    ReportMissing("grab manager");
  }
  ResetAvatar();
}

void Tutorial::OnFrame() {
  if (!avatarReset) ResetAvatar();
  // Runs on each frame and overwrites button, anchor, halo and slide states, so setting one of
  // these elsewhere lasts only until the next frame.
  TutorialController();
  if (engine::SceneObject* panel = setAvatarPosition.Get()) {
    LookAtRotation(*panel);
  } else {
    ReportMissing("setAvatarPosition");
  }
  log().InfoFormat("Avatar Index = {}", voiceIndex);
  AdjustAvatarFromSticks({vr::HandSide::Right, vr::HandSide::Left});
}

// --- the step machine

void Tutorial::TutorialController() {
  // Kept as a signed int: with no slides the limit below is -1, so the forward button is locked
  // instead of the subtraction wrapping round. With six slides it is locked from step 5.
  const int slides = static_cast<int>(tutorialSlides.size());
  // While firstTime holds, forward works only at step 0 with no figure placed. From there the
  // player has to grab and place a figure to get on.
  bool forward = !firstTime;
  if (tutorialStep >= slides - 1) {
    forward = false;
  } else if (tutorialStep == 0 && !avatarPlaced) {
    forward = true;
  }
  SetInteractable(forwardButton, forward, "forwardButton");
  SetInteractable(backButton, tutorialStep >= 1 && !firstTime, "backButton");
  SetInteractable(startButton, avatarCurrentlyPlaced, "startButton");

  // Step 3 is reached by placing a figure on the avatar anchor, so the watch becomes usable from
  // then on.
  const bool watchAllowed = tutorialStep > 2;
  interaction::HoloWatch::enableWatch = watchAllowed;
  interaction::VRButton* watchButton = watchActivationButton.Get();
  if (watchButton != nullptr) {
    watchButton->interactable = watchAllowed;
  } else {
    ReportMissing("watchActivationButton");
  }
  log().InfoFormat("WATCH ACTIVE: {}", BoolText(interaction::HoloWatch::enableWatch));
  if (watchButton != nullptr) log().InfoFormat("BAND ACTIVE: {}", BoolText(watchButton->interactable));

  const bool figuresGrabbable = tutorialStep >= 1 && tutorialStep <= 4;
  SetGrabbable(boyAvatar, figuresGrabbable, "boyAvatar");
  SetGrabbable(girlAvatar, figuresGrabbable, "girlAvatar");
  // With no voice chosen, an anchor shows only while its own figure is held. Once a voice is
  // chosen, only the anchor of that figure stays visible.
  SetObjectActive(anchorBoy, (IsGrabbed(boyAvatar) && voiceIndex == 0) || voiceIndex == 1, "anchorBoy");
  SetObjectActive(anchorGirl, (IsGrabbed(girlAvatar) && voiceIndex == 0) || voiceIndex == 2, "anchorGirl");
  HaloBehavior();
  for (int k = 0; k < slides; ++k) {
    if (engine::SceneObject* slide = tutorialSlides[static_cast<size_t>(k)].Get())
      slide->SetActive(k == tutorialStep);
    else
      ReportMissing("tutorialSlides[" + std::to_string(k) + "]");
  }
}

// A halo shows while its figure rests on the start anchor, the step is at least 1 and a hand is
// near.
void Tutorial::HaloBehavior() {
  if (const engine::SceneObject* halo = haloAnchorBoy.Get()) {
    SetObjectActive(haloAnchorBoy, boyInStartAnchor && tutorialStep >= 1 && HaloShows(*halo),
                    "haloAnchorBoy");
  } else {
    ReportMissing("haloAnchorBoy");
  }
  if (const engine::SceneObject* halo = haloAnchorGirl.Get()) {
    SetObjectActive(haloAnchorGirl, girlInStartAnchor && tutorialStep >= 1 && HaloShows(*halo),
                    "haloAnchorGirl");
  } else {
    ReportMissing("haloAnchorGirl");
  }
}

bool Tutorial::HaloShows(const engine::SceneObject& halo) const {
  const vr::LocalAvatar* avatar = _vrManager.Get();
  if (avatar == nullptr) return false;
  // The right hand is tested before the left.
  for (vr::HandSide side : {vr::HandSide::Right, vr::HandSide::Left}) {
    const engine::SceneObject* bone = avatar->HandBone(side);
    // One hand is enough, and a distance equal to kHaloReach does not count. A hand without a bone
    // is skipped.
    if (bone != nullptr && glm::distance(bone->position(), halo.position()) < kHaloReach) return true;
  }
  return false;
}

// --- routines

engine::Routine Tutorial::FadeOut() {
  // Has no co_await of its own, so it is a plain function that hands on the routine made by
  // UIFade.
  return UIFade(*this, setAvatarPosition, kPanelFadeSeconds, engine::TextLabel::Kind::Rich);
}

engine::Routine Tutorial::SwitchScene() {
  co_await engine::Wait(kSwitchSceneSeconds);
  SetObjectActive(blackScreen, true, "blackScreen");
  LoadScene(kStoryScene);
}

engine::Routine Tutorial::FadeBlackScreen() {
  // Replaces the fade StartTav requested a moment before.
  RequestBlackFade(1.0f);
  co_await engine::Wait(kBlackScreenSeconds);
  if (engine::Camera* camera = scene().MainCamera()) camera->fieldOfView = 0.0f;
}

void Tutorial::RequestBlackFade(float fadeOutTime) {
  vr::CameraFade* fade = scene().FindActive<vr::CameraFade>();
  if (fade == nullptr) {
    ReportMissing("camera fade");
    return;
  }
  vr::FadeRequest request;  // to opaque black, no way back, no callbacks
  request.fadeOutTime = fadeOutTime;
  request.fadeInTime = 0.0f;
  request.color = {0.0f, 0.0f, 0.0f, 1.0f};
  fade->Request(std::move(request));
}

// --- grab events

void Tutorial::GrabManager_Grabbed(vr::GrabManager&, const vr::GrabEvent&) {
  // Any grab leads to step 2, even from a later one. Placing or releasing the figure then sets the
  // step that follows.
  tutorialStep = 2;
  SetObjectActive(notification, false, "notification");
}

void Tutorial::GrabManager_Released(vr::GrabManager&, const vr::GrabEvent& e) {
  if (vr::Grabbable* g = e.grabbable.Get()) {
    if (g->object().tag() == "Boy") {
      ReturnToStartAnchor(*g, startAnchorBoy, "startAnchorBoy", boyInStartAnchor);
    } else if (g->object().tag() == "Girl") {
      ReturnToStartAnchor(*g, startAnchorGirl, "startAnchorGirl", girlInStartAnchor);
    }
  }
  // The placement above has already run GrabManager_Placed, so avatarCurrentlyPlaced is up to
  // date. If a figure still stands on the avatar anchor, the step is kept.
  if (!avatarCurrentlyPlaced) tutorialStep = 1;
  SetObjectActive(anchorBoy, false, "anchorBoy");
  SetObjectActive(anchorGirl, false, "anchorGirl");
}

void Tutorial::ReturnToStartAnchor(vr::Grabbable& figure, const engine::Handle<vr::PlacementAnchor>& anchor,
                                   const char* field, bool& inStartAnchor) {
  vr::PlacementAnchor* start = anchor.Get();
  vr::GrabManager* manager = grabManager_.Get();
  if (start == nullptr) {
    ReportMissing(field);
  } else if (manager != nullptr) {
    // Every placed handler, this script's among them, runs inside this call.
    manager->PlaceOnAnchor(figure, *start, true);
  }
  inStartAnchor = true;  // whatever the placement returned
}

// The avatar anchor decides the voice, while the start anchor only records that a figure is back
// in its place. Other anchors change nothing.
void Tutorial::GrabManager_Placed(vr::GrabManager&, const vr::GrabEvent& e) {
  if (OnAnchorTagged(e, "AvatarAnchor")) {
    avatarCurrentlyPlaced = true;
    if (const vr::Grabbable* g = e.grabbable.Get()) SetSpinnersActive(g->object(), true);
    if (watchActivated) {
      tutorialStep = 4;
    } else {
      tutorialStep = 3;
      // Tested before avatarPlaced is set below, so the notice, sound and haptic click come with a
      // new placement only. Removing the figure clears the flag, and until the watch is activated
      // the next placement gives them again.
      if (!avatarPlaced) {
        SetObjectActive(notification, true, "notification");
        if (engine::AudioSource* audio = holoWatchAudio.Get()) {
          audio->Play();
        } else {
          ReportMissing("holoWatchAudio");
        }
        const vr::LocalAvatar* avatar = _vrManager.Get();
        if (vr::ControllerInput* input = avatar != nullptr ? avatar->input() : nullptr) {
          input->SendHapticClick(vr::HandSide::Left, interaction::VRButton::kClickClip, 1.0f, 0.05f, true);
        }
      }
    }
    avatarPlaced = true;
    if (HasTag(e.grabbable, "Boy")) {
      voiceIndex = 1;
    } else if (HasTag(e.grabbable, "Girl")) {
      voiceIndex = 2;
    }
  } else if (OnAnchorTagged(e, "StartAnchor")) {
    if (!avatarCurrentlyPlaced) tutorialStep = 1;
    if (HasTag(e.grabbable, "Boy")) {
      boyInStartAnchor = true;
    } else if (HasTag(e.grabbable, "Girl")) {
      girlInStartAnchor = true;
    }
  }
}

void Tutorial::GrabManager_Removed(vr::GrabManager&, const vr::GrabEvent& e) {
  if (OnAnchorTagged(e, "AvatarAnchor")) {
    tutorialStep = 2;
    avatarPlaced = false;
    // Back to no choice, so both figures can bring up their anchors again when held.
    voiceIndex = 0;
    avatarCurrentlyPlaced = false;
  } else if (OnAnchorTagged(e, "StartAnchor")) {
    if (!avatarCurrentlyPlaced) tutorialStep = 2;
    if (HasTag(e.grabbable, "Boy")) {
      boyInStartAnchor = false;
    } else if (HasTag(e.grabbable, "Girl")) {
      girlInStartAnchor = false;
    }
  }
}

// Resets the turning parts of a figure leaving the avatar anchor. Figures on other anchors are
// left alone.
void Tutorial::GrabManager_Removing(vr::GrabManager&, const vr::GrabEvent& e) {
  if (!OnAnchorTagged(e, "AvatarAnchor")) return;
  const vr::Grabbable* g = e.grabbable.Get();
  if (g == nullptr) return;
  for (interaction::RotateSelf* spinner : g->object().FindAllActiveInChildren<interaction::RotateSelf>()) {
    spinner->ResetRotation();
  }
}

void Tutorial::SetSpinnersActive(const engine::SceneObject& figure, bool active) {
  figure.ForEachActiveInChildren<interaction::RotateSelf>(
      [active](interaction::RotateSelf* spinner) { spinner->active = active; });
}

// --- scene references: a missing one writes one error line and is skipped

void Tutorial::SetObjectActive(const engine::Handle<engine::SceneObject>& object, bool active,
                               const char* field) {
  if (engine::SceneObject* o = object.Get()) {
    o->SetActive(active);
  } else {
    ReportMissing(field);
  }
}

void Tutorial::SetInteractable(const engine::Handle<engine::UIButton>& button, bool interactable,
                               const char* field) {
  if (engine::UIButton* b = button.Get()) {
    b->interactable = interactable;
  } else {
    ReportMissing(field);
  }
}

void Tutorial::SetGrabbable(const engine::Handle<vr::Grabbable>& figure, bool grabbable, const char* field) {
  if (vr::Grabbable* g = figure.Get()) {
    g->grabbable = grabbable;
  } else {
    ReportMissing(field);
  }
}

// Also false when OnEnable found no grab manager, so the anchors then depend on voiceIndex alone.
bool Tutorial::IsGrabbed(const engine::Handle<vr::Grabbable>& figure) const {
  const vr::Grabbable* g = figure.Get();
  const vr::GrabManager* manager = grabManager_.Get();
  return g != nullptr && manager != nullptr && manager->IsBeingGrabbed(*g);
}

}  // namespace story
