/*
 * Drives one info panel from the scene's grab events. A grab sets grabObject, stops a pending
 * close and writes the label; while grabObject is set, OnFrame holds the canvas active and the
 * animator's open flag on. Release and placement share one path, which either switches the text to
 * what a hand still holds or clears grabObject and starts the close routine. closing_ keeps that
 * routine's id, so that a grab can stop it and a second close is not started beside it.
 */
#include "interaction/component_info.hpp"

#include <array>
#include <utility>

#include "engine/animator.hpp"
#include "engine/presentation.hpp"
#include "vr/avatar.hpp"
#include "vr/grab_manager.hpp"
#include "vr/grabbable.hpp"
#include "vr/grabber.hpp"
#include "vr/grabber_owner.hpp"

namespace interaction {

namespace {

// Object names of the component copies and their texts; the first exact match wins.
constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kTexts{{
    {"SolarPanelGrabbable(Clone)", "Solar Panel\nProduction: 123 kwH"},
    {"LadestationGrabbable(Clone)", "Ladestation\nZum Laden des Autos"},
    {"SpeicherGrabbable(Clone)", "Speicher\nStorage: 456 kwH"},
    {"WechselrichterGrabbable(Clone)", "Wechselrichter\nFür die Versorgung der Verbraucher"},
    {"ZweirichtungszaehlerGrabbable(Clone)", "Zweirichtungszäehler\nZum Abgeben von überflüssigen Strom"},
}};

// What a hand of the local avatar still holds, or nullptr.
const vr::Grabbable* StillHeld(engine::Scene& scene) {
  const vr::LocalAvatar* avatar = vr::LocalAvatar::Of(scene);
  if (avatar == nullptr) return nullptr;
  // Left is asked first, so its object wins when both hands are full. A side without a bone or a
  // grabber counts as an empty hand.
  for (vr::HandSide side : {vr::HandSide::Left, vr::HandSide::Right}) {
    const engine::SceneObject* bone = avatar->HandBone(side);
    const vr::Grabber* grabber = bone != nullptr ? bone->Get<vr::Grabber>() : nullptr;
    if (grabber != nullptr && grabber->held() != nullptr) return grabber->held();
  }
  return nullptr;
}

}  // namespace

std::string_view ComponentInfo::TextFor(std::string_view objectName) {
  for (const auto& [name, text] : kTexts) {
    // The whole name must match, suffix included: "SpeicherGrabbable(Clone)" finds its text,
    // "SpeicherGrabbable" falls through to kUnknown. The returned view points at a literal and so
    // stays valid after the call.
    if (name == objectName) return text;
  }
  return kUnknown;
}

void ComponentInfo::OnEnable() {
  vr::GrabManager* manager = vr::GrabManager::Of(scene());
  if (manager == nullptr) return;
  manager->objectGrabbed.Subscribe(*this, &ComponentInfo::GrabManager_Grabbed);
  manager->objectReleased.Subscribe(*this, &ComponentInfo::GrabManager_Released);
  manager->objectPlaced.Subscribe(*this, &ComponentInfo::GrabManager_Placed);
}

void ComponentInfo::OnStart() {
  // A grab heard before this call has already set grabObject, and a close started now would hide
  // its panel.
  if (!grabObject) closing_ = StartRoutine(CloseWatch());  // a panel left open in the scene closes
}

void ComponentInfo::OnFrame() {
  if (!grabObject) return;
  // The grab handler does not open the panel itself; it is opened here, and the calls are repeated
  // each frame for as long as something is held.
  if (engine::SceneObject* canvas = Need(infoCanvas, "infoCanvas")) canvas->SetActive(true);
  if (engine::Animator* animator = Need(infoCanvasAnimator, "infoCanvasAnimator"))
    animator->SetBool(kOpenFlag, true);
}

void ComponentInfo::GrabManager_Grabbed(vr::GrabManager& /*sender*/, const vr::GrabEvent& e) {
  const vr::Grabbable* grabbed = e.grabbable.Get();
  // When the grabbed object is already gone, the event changes neither the flag nor the text.
  if (grabbed == nullptr) return;
  const vr::Grabber* grabber = e.grabber.Get();
  // Needed for the log line alone: a grabber without an avatar is logged with an empty name and
  // the grab still counts.
  const vr::LocalAvatar* avatar = grabber != nullptr ? vr::AvatarOf(*grabber) : nullptr;
  log().Info("Object " + grabbed->object().name() + " was grabbed by " +
             (avatar != nullptr ? avatar->object().name() : std::string()));
  grabObject = true;
  // A close still under way would hide the panel of the new grab.
  StopRoutine(closing_);
  ShowTextOf(grabbed->object());
}

void ComponentInfo::GrabManager_Released(vr::GrabManager& /*sender*/, const vr::GrabEvent& /*e*/) {
  LetGoOrPlaced();
}

// Placing lets go of the object as well, without a release event.
void ComponentInfo::GrabManager_Placed(vr::GrabManager& /*sender*/, const vr::GrabEvent& /*e*/) {
  LetGoOrPlaced();
}

void ComponentInfo::LetGoOrPlaced() {
  // The hands themselves are asked instead of counting grabs. This relies on the releasing hand's
  // held() no longer naming the dropped object when the event arrives, or the panel would stay
  // open. Example: the right hand drops a storage while the left holds a solar panel, so the label
  // changes to the solar panel's text and grabObject stays true.
  if (const vr::Grabbable* held = StillHeld(scene())) {
    ShowTextOf(held->object());  // the other hand's object keeps the panel open
    return;
  }
  grabObject = false;
  // A close already running is left to finish; starting another would begin the wait of
  // kCloseSeconds again.
  if (!IsRunning(closing_)) closing_ = StartRoutine(CloseWatch());
}

void ComponentInfo::ShowTextOf(const engine::SceneObject& grabbed) {
  if (engine::TextLabel* label = Need(componentInfoText, "componentInfoText"))
    label->text = std::string(TextFor(grabbed.name()));
}

engine::Routine ComponentInfo::CloseWatch() {
  // The flag goes first and the canvas stays active through the wait, which gives the animator
  // 0.35 s to act on it before the panel disappears.
  if (engine::Animator* animator = Need(infoCanvasAnimator, "infoCanvasAnimator"))
    animator->SetBool(kOpenFlag, false);
  co_await engine::Wait(kCloseSeconds);
  if (engine::SceneObject* canvas = Need(infoCanvas, "infoCanvas")) canvas->SetActive(false);
  co_await engine::NextFrame();
}

}  // namespace interaction
