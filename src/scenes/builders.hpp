#pragma once

// Building functions for the pieces that recur in the scenes. Each takes a definition struct whose fields
// all have defaults (fill the ones that differ with designated initialisers) and returns handles to what
// the caller wires next. Tables of definitions are walked by the plural functions.
// Call them from a scene's builder or a template's build: there nothing wakes before its fields are set.

#include <array>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <span>
#include <string>
#include <vector>

#include "engine/animator.hpp"
#include "engine/camera.hpp"
#include "engine/handle.hpp"
#include "engine/presentation.hpp"
#include "engine/renderer.hpp"
#include "engine/scene.hpp"
#include "engine/timeline.hpp"
#include "interaction/vr_button.hpp"
#include "scenes/wiring.hpp"
#include "vr/avatar.hpp"
#include "vr/camera_fade.hpp"
#include "vr/controller_input.hpp"
#include "vr/grab_manager.hpp"
#include "vr/grabbable.hpp"
#include "vr/grabber.hpp"
#include "vr/placement_anchor.hpp"

namespace scenes {

template <class T>
using Handle = engine::Handle<T>;
using engine::SceneObject;

// --- a plain object
struct ObjectDef {
  std::string name{};
  SceneObject* parent = nullptr;
  glm::vec3 position{0.0f};  // local
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 scale{1.0f};
  std::string tag{};  // empty: untagged
  bool active = true;
};
SceneObject& BuildObject(engine::Scene& scene, const ObjectDef& def);

// The scene's shared materials of these names (made on first use; see engine::Scene::AddMaterial).
std::vector<engine::Material*> Materials(engine::Scene& scene, const std::vector<std::string>& names);

// --- the avatar rig: "Avatar" with the local avatar, avatar controller, controller input, grab manager and
// camera fade; "Head" (tag "MainCamera", the camera); "LeftHand"/"RightHand" with grabbers, each with a
// finger tip ("LeftFingerTip"/"RightFingerTip": a trigger sphere and the finger tip).
struct AvatarRigDef {
  std::string name = "Avatar";
  glm::vec3 position{0.0f};
  glm::vec3 headPosition{0.0f, 1.6f, 0.0f};  // local to the avatar; the head looks along +Z
  glm::vec3 leftHand{-0.4f, 1.0f, -0.2f};    // rest positions, local to the avatar
  glm::vec3 rightHand{0.4f, 1.0f, -0.2f};
  glm::vec3 fingerTipOffset{0.0f, 0.0f, 0.1f};  // from the wrist, in the hand's axes
  float fingerTipRadius = 0.01f;
  float grabRadius = 0.15f;
  bool cameraFade = true;
};
struct AvatarRig {
  Handle<SceneObject> root;
  Handle<SceneObject> head;
  Handle<engine::Camera> camera;
  std::array<Handle<SceneObject>, 2> hands;  // indexed by vr::HandSide
  std::array<Handle<SceneObject>, 2> fingerTips;
  std::array<Handle<vr::Grabber>, 2> grabbers;
  Handle<vr::LocalAvatar> avatar;
  Handle<vr::AvatarController> controller;
  Handle<vr::ControllerInput> input;
  Handle<vr::GrabManager> grabManager;
  Handle<vr::CameraFade> fade;  // missing without cameraFade
};
AvatarRig BuildAvatarRig(engine::Scene& scene, const AvatarRigDef& def = {});

// --- a push button: a renderer and a trigger box of `size`, and the button script
struct ButtonDef {
  std::string name = "Button";
  SceneObject* parent = nullptr;
  glm::vec3 position{0.0f};
  glm::vec3 size{0.05f};                 // renderer bounds and trigger box, local units
  std::vector<std::string> materials{};  // names of the scene's shared materials
  bool interactable = true;
  float pointingRange = 0.3f;
  bool animator = false;
  std::vector<engine::Binding> onPressed{};  // bound in this order (engine::Bind(script, &S::Op))
};
struct Button {
  Handle<SceneObject> object;
  Handle<interaction::VRButton> button;
  Handle<engine::Renderer> renderer;
  Handle<engine::Animator> animator;  // missing without `animator`
};
Button BuildButton(engine::Scene& scene, const ButtonDef& def);

// --- a placement anchor; its object carries the tag
struct AnchorDef {
  std::string name{};  // empty: "<tag> Anchor"
  std::string tag{};
  glm::vec3 position{0.0f};
  std::vector<std::string> compatibleTags{};  // empty: any placement tag
  float snapRadius = 0.2f;
  bool enabled = true;
};
Handle<vr::PlacementAnchor> BuildAnchor(engine::Scene& scene, const AnchorDef& def,
                                        SceneObject* parent = nullptr);
std::vector<Handle<vr::PlacementAnchor>> BuildAnchors(engine::Scene& scene, std::span<const AnchorDef> table,
                                                      SceneObject* parent = nullptr);

// --- an object the hands can take
struct GrabbableDef {
  std::string name = "Grabbable";
  SceneObject* parent = nullptr;
  glm::vec3 position{0.0f};
  std::string placementTag{};
  bool grabbable = true;
  bool allowTwoHands = false;
  std::vector<glm::vec3> grabPoints{};   // local; none: the origin
  bool particles = false;                // a child "Particles" with an emitter (a solar panel's)
  std::vector<std::string> materials{};  // non-empty: a renderer with the scene's materials of these names
};
struct GrabbableObject {
  Handle<SceneObject> object;
  Handle<vr::Grabbable> grabbable;
  Handle<engine::ParticleEmitter> particles;  // missing without `particles`
};
GrabbableObject BuildGrabbable(engine::Scene& scene, const GrabbableDef& def);

// --- a lamp: a renderer with the body and glass materials, and an inactive light source as child 0
struct LampDef {
  std::string name = "Lamp";
  glm::vec3 position{0.0f};
  std::string body = "LightIdle";  // the scene's shared materials of these names
  std::string glass = "LampGlass";
  std::string lightName = "Light";
  bool on = false;  // the light source starts active
};
struct Lamp {
  Handle<SceneObject> object;
  Handle<SceneObject> light;
  Handle<engine::Renderer> renderer;
};
Lamp BuildLamp(engine::Scene& scene, const LampDef& def, SceneObject* parent = nullptr);
std::vector<Lamp> BuildLamps(engine::Scene& scene, std::span<const LampDef> table,
                             SceneObject* parent = nullptr);

// --- a text label
struct LabelDef {
  std::string name = "Label";
  SceneObject* parent = nullptr;
  glm::vec3 position{0.0f};
  std::string text{};
  engine::TextLabel::Kind kind = engine::TextLabel::Kind::Plain;
  float fontSize = 36.0f;
  bool active = true;
};
Handle<engine::TextLabel> BuildLabel(engine::Scene& scene, const LabelDef& def);

// --- a timeline with its signals
struct SignalDef {
  double seconds = 0.0;
  engine::Binding action{};  // engine::Bind(target, &T::Op)
};
struct TimelineDef {
  std::string name = "Timeline";
  SceneObject* parent = nullptr;
  double duration = 0.0;  // seconds
  engine::TimelinePlayer::EndBehaviour endBehaviour = engine::TimelinePlayer::EndBehaviour::Hold;
  std::vector<SignalDef> signals{};
};
Handle<engine::TimelinePlayer> BuildTimeline(engine::Scene& scene, const TimelineDef& def);

// A row of a signal table: at `seconds` the timeline calls `operation` of the target.
template <class T>
struct SignalRow {
  double seconds;
  void (T::*operation)();
};
template <class T>
void AddSignals(engine::TimelinePlayer& timeline, T& target, std::span<const SignalRow<T>> rows) {
  for (const SignalRow<T>& row : rows) WireSignal(timeline, row.seconds, engine::Bind(target, row.operation));
}

}  // namespace scenes
