/*
 * Queues player actions as closures in pending_ and runs them in call order when the engine calls
 * its input driver. The closures look up what they need in the scene at that moment and skip the
 * action when it is gone. Grabs and releases end as requests on the Grabber, which the avatar
 * stage carries out later.
 */
#include "vr/player_driver.hpp"

#include <glm/gtc/quaternion.hpp>

#include "engine/engine.hpp"
#include "vr/avatar.hpp"
#include "vr/finger_tip.hpp"
#include "vr/grabbable.hpp"
#include "vr/grabber.hpp"

namespace vr {

namespace {

Grabber* GrabberOf(engine::Scene& scene, HandSide hand) {
  LocalAvatar* avatar = LocalAvatar::Of(scene);
  engine::SceneObject* bone = avatar != nullptr ? avatar->HandBone(hand) : nullptr;
  return bone != nullptr ? bone->Get<Grabber>() : nullptr;
}

}  // namespace

PlayerDriver::PlayerDriver(engine::Engine& engine) : engine_(engine) {
  engine_.SetInputDriver([this](engine::Engine& e) { Apply(e); });
}

// The installed callback captures this, so it must not outlive the driver.
PlayerDriver::~PlayerDriver() { engine_.SetInputDriver(nullptr); }

void PlayerDriver::Apply(engine::Engine& engine) {
  engine::Scene& scene = engine.scene();
  // The queue is emptied before the actions run: an action that calls the driver again queues for
  // the next Apply and does not grow the vector being walked.
  auto pending = std::move(pending_);
  pending_.clear();
  for (auto& action : pending) action(scene);
}

void PlayerDriver::SetHandPosition(HandSide hand, const glm::vec3& worldPosition) {
  pending_.push_back([=](engine::Scene& scene) {
    if (LocalAvatar* avatar = LocalAvatar::Of(scene)) avatar->SetHandTarget(hand, worldPosition);
  });
}

void PlayerDriver::TurnHand(HandSide hand, const glm::quat& turn) {
  pending_.push_back([=](engine::Scene& scene) {
    if (LocalAvatar* avatar = LocalAvatar::Of(scene)) avatar->TurnHand(hand, turn);
  });
}

void PlayerDriver::Grab(HandSide hand, const Grabbable& target) {
  // A handle, not the reference, is captured because the object may be destroyed before the action
  // runs.
  const engine::Handle<Grabbable> h(const_cast<Grabbable*>(&target));
  pending_.push_back([=](engine::Scene& scene) {
    Grabbable* g = h.Get();
    LocalAvatar* avatar = LocalAvatar::Of(scene);
    Grabber* grabber = GrabberOf(scene, hand);
    if (g == nullptr || avatar == nullptr || grabber == nullptr) return;
    // Grab point 0 is used even when the object has several, at its position when the action runs.
    avatar->SetHandTarget(hand, g->GrabPointPosition(0));
    grabber->RequestGrab(g);
  });
}

void PlayerDriver::GrabNearest(HandSide hand) {
  pending_.push_back([=](engine::Scene& scene) {
    if (Grabber* grabber = GrabberOf(scene, hand)) grabber->RequestGrab(nullptr);
  });
}

void PlayerDriver::LetGo(HandSide hand) {
  pending_.push_back([=](engine::Scene& scene) {
    if (Grabber* grabber = GrabberOf(scene, hand)) grabber->RequestRelease();
  });
}

void PlayerDriver::Touch(HandSide hand, const engine::SceneObject& target) {
  const engine::Handle<engine::SceneObject> t(const_cast<engine::SceneObject*>(&target));
  pending_.push_back([=](engine::Scene& scene) {
    LocalAvatar* avatar = LocalAvatar::Of(scene);
    engine::SceneObject* bone = avatar != nullptr ? avatar->HandBone(hand) : nullptr;
    if (bone == nullptr || t.Missing()) return;
    const FingerTip* tip = bone->FindActiveInChildren<FingerTip>();
    // The target is set for the bone, not the tip: with the tip 0.1 ahead on z and the target at z
    // 2.0, the hand goes to 1.9.
    const glm::vec3 tipOffset =
        tip != nullptr ? tip->object().position() - bone->position() : glm::vec3(0.0f);
    avatar->SetHandTarget(hand, t->position() - tipOffset);
  });
}

void PlayerDriver::Press(HandSide hand, ControllerButton button) {
  pending_.push_back([=](engine::Scene& scene) {
    if (ControllerInput* input = scene.FindActive<ControllerInput>()) input->PressDown(hand, button);
  });
}

// Queues two actions, the touch first; the press needs only the button, so it happens even when no
// hand bone is found.
void PlayerDriver::PressUI(HandSide hand, const engine::UIButton& button) {
  Touch(hand, button.object());
  const engine::Handle<engine::UIButton> b(const_cast<engine::UIButton*>(&button));
  pending_.push_back([=](engine::Scene&) {
    if (engine::UIButton* target = b.Get()) target->Press();
  });
}

void PlayerDriver::PressKey(engine::Key key) {
  pending_.push_back([this, key](engine::Scene&) { engine_.keyboard().Press(key); });
}

void PlayerDriver::Look(const glm::vec3& position, const glm::vec3& forward) {
  pending_.push_back([=](engine::Scene& scene) {
    LocalAvatar* avatar = LocalAvatar::Of(scene);
    engine::SceneObject* head = avatar != nullptr ? avatar->head.Get() : nullptr;
    if (head == nullptr) return;
    head->SetPosition(position);
    // A forward of (0, 0, 1) gives no rotation. It must not be zero or vertical, since neither
    // yields a right axis.
    head->SetRotation(glm::quatLookAtLH(glm::normalize(forward), glm::vec3(0, 1, 0)));
  });
}

}  // namespace vr
