/*
 * Turns definition structs into scene objects with their components, and returns handles to the
 * parts a caller wires next. The builders share one pattern: create the object under its parent,
 * add components, copy the definition's fields, then hand back what was made. Where an object can
 * start inactive, it is switched off only after its other fields are set. The plural functions run
 * the single ones row by row, so their results keep the table's order.
 */
#include "scenes/builders.hpp"

#include "engine/physics.hpp"
#include "vr/finger_tip.hpp"

namespace scenes {

namespace {

// The per-hand arrays have two slots, so the enum's values must stay 0 and 1.
size_t Index(vr::HandSide side) { return static_cast<size_t>(side); }

// The position is relative to the parent: moving the parent later moves the object with it.
SceneObject& Placed(engine::Scene& scene, const std::string& name, SceneObject* parent, const glm::vec3& at) {
  SceneObject& o = scene.CreateObject(name, parent);
  o.SetLocalPosition(at);
  return o;
}

// Needs rig.root to be set, since the hand is created under it, and fills this side's slot in the
// three hand arrays.
void AddHand(engine::Scene& scene, AvatarRig& rig, const AvatarRigDef& def, vr::HandSide side) {
  const bool left = side == vr::HandSide::Left;
  const std::string name = left ? "Left" : "Right";
  SceneObject& hand = Placed(scene, name + "Hand", rig.root.Get(), left ? def.leftHand : def.rightHand);
  vr::Grabber& grabber = hand.Add<vr::Grabber>(side);
  grabber.grabRadius = def.grabRadius;
  // A child of the hand, so the offset follows the hand's rotation. With the default values and no
  // rotation, the right tip sits at (0.4, 1.0, -0.1) in avatar space: the hand's z of -0.2 plus
  // 0.1.
  SceneObject& tip = Placed(scene, name + "FingerTip", &hand, def.fingerTipOffset);
  auto& sphere = tip.Add<engine::SphereCollider>();
  sphere.radius = def.fingerTipRadius;
  sphere.isTrigger = true;
  auto& fingerTip = tip.Add<vr::FingerTip>();
  // The tip gets the grabber of its own hand, which is why the grabber is added first.
  Wire(fingerTip, "grabber", fingerTip.grabber, &grabber);
  rig.hands[Index(side)] = &hand;
  rig.fingerTips[Index(side)] = &tip;
  rig.grabbers[Index(side)] = &grabber;
}

}  // namespace

SceneObject& BuildObject(engine::Scene& scene, const ObjectDef& def) {
  SceneObject& o = Placed(scene, def.name, def.parent, def.position);
  o.SetLocalRotation(def.rotation);
  o.SetLocalScale(def.scale);
  if (!def.tag.empty()) o.SetTag(def.tag);
  if (!def.active) o.SetActive(false);
  return o;
}

std::vector<engine::Material*> Materials(engine::Scene& scene, const std::vector<std::string>& names) {
  std::vector<engine::Material*> out;
  out.reserve(names.size());
  // Keeps the order of the names, and a repeated name fills a slot each time, so callers can rely
  // on positions.
  for (const std::string& name : names) out.push_back(&scene.AddMaterial(name));
  return out;
}

AvatarRig BuildAvatarRig(engine::Scene& scene, const AvatarRigDef& def) {
  AvatarRig rig;
  SceneObject& root = Placed(scene, def.name, nullptr, def.position);
  rig.root = &root;
  rig.avatar = &root.Add<vr::LocalAvatar>();
  rig.controller = &root.Add<vr::AvatarController>();
  rig.input = &root.Add<vr::ControllerInput>();
  rig.grabManager = &root.Add<vr::GrabManager>();
  // Without the fade, rig.fade stays an empty handle, so callers must check it before use.
  if (def.cameraFade) rig.fade = &root.Add<vr::CameraFade>();

  SceneObject& head = Placed(scene, "Head", &root, def.headPosition);
  head.SetTag("MainCamera");
  rig.head = &head;
  rig.camera = &head.Add<engine::Camera>();
  vr::LocalAvatar& avatar = *rig.avatar;
  Wire(avatar, "head", avatar.head, &head);

  // Both hands must exist before the wiring below, which reads the slots that AddHand fills.
  AddHand(scene, rig, def, vr::HandSide::Left);
  AddHand(scene, rig, def, vr::HandSide::Right);
  Wire(avatar, "leftHand", avatar.leftHand, rig.hands[Index(vr::HandSide::Left)]);
  Wire(avatar, "rightHand", avatar.rightHand, rig.hands[Index(vr::HandSide::Right)]);
  return rig;
}

Button BuildButton(engine::Scene& scene, const ButtonDef& def) {
  Button b;
  SceneObject& o = Placed(scene, def.name, def.parent, def.position);
  b.object = &o;
  auto& renderer = o.Add<engine::MeshRenderer>();
  // Bounds and trigger box take the same size, so the area that can be touched matches the one
  // used for visibility.
  renderer.boundsSize = def.size;
  if (!def.materials.empty()) renderer.SetSharedMaterials(Materials(scene, def.materials));
  b.renderer = &renderer;
  auto& box = o.Add<engine::BoxCollider>();
  box.size = def.size;
  box.isTrigger = true;
  auto& button = o.Add<interaction::VRButton>();
  button.interactable = def.interactable;
  button.pointingRange = def.pointingRange;
  // The order of the list is the order of the calls on a press.
  for (const auto& action : def.onPressed) WireBinding(button, "onPressed", button.onPressed, action);
  b.button = &button;
  if (def.animator) b.animator = &o.Add<engine::Animator>();
  return b;
}

Handle<vr::PlacementAnchor> BuildAnchor(engine::Scene& scene, const AnchorDef& def, SceneObject* parent) {
  // The fallback name is built from the tag: "Battery" gives "Battery Anchor".
  SceneObject& o = Placed(scene, def.name.empty() ? def.tag + " Anchor" : def.name, parent, def.position);
  o.SetTag(def.tag);
  auto& anchor = o.Add<vr::PlacementAnchor>();
  anchor.compatibleTags = def.compatibleTags;
  anchor.snapRadius = def.snapRadius;
  // Disables only the anchor component; its object stays active and keeps its tag.
  anchor.SetEnabled(def.enabled);
  return &anchor;
}

std::vector<Handle<vr::PlacementAnchor>> BuildAnchors(engine::Scene& scene, std::span<const AnchorDef> table,
                                                      SceneObject* parent) {
  std::vector<Handle<vr::PlacementAnchor>> out;
  out.reserve(table.size());
  for (const AnchorDef& def : table) out.push_back(BuildAnchor(scene, def, parent));
  return out;
}

GrabbableObject BuildGrabbable(engine::Scene& scene, const GrabbableDef& def) {
  GrabbableObject g;
  SceneObject& o = Placed(scene, def.name, def.parent, def.position);
  g.object = &o;
  // With no material names the object gets no renderer at all, unlike a button, which has one in
  // either case.
  if (!def.materials.empty())
    o.Add<engine::MeshRenderer>().SetSharedMaterials(Materials(scene, def.materials));
  auto& grabbable = o.Add<vr::Grabbable>();
  grabbable.grabbable = def.grabbable;
  grabbable.placementTag = def.placementTag;
  grabbable.allowTwoHands = def.allowTwoHands;
  for (const glm::vec3& p : def.grabPoints) {
    // A fresh point for each position, so all fields but the position keep their defaults.
    vr::GrabPoint point;
    point.localPosition = p;
    grabbable.grabPoints.push_back(point);
  }
  g.grabbable = &grabbable;
  if (def.particles) g.particles = &scene.CreateObject("Particles", &o).Add<engine::ParticleEmitter>();
  return g;
}

Lamp BuildLamp(engine::Scene& scene, const LampDef& def, SceneObject* parent) {
  Lamp lamp;
  SceneObject& o = Placed(scene, def.name, parent, def.position);
  lamp.object = &o;
  auto& renderer = o.Add<engine::MeshRenderer>();
  // The order sets the material slots: body is 0, glass is 1. Code that swaps a lamp's material by
  // index depends on it.
  renderer.SetSharedMaterials(Materials(scene, {def.body, def.glass}));
  lamp.renderer = &renderer;
  // Created first under the new lamp, which makes it child 0; add further children after it.
  SceneObject& light = scene.CreateObject(def.lightName, &o);
  // Switches the light object alone. The body material comes from def.body whether or not the lamp
  // starts on.
  light.SetActive(def.on);
  lamp.light = &light;
  return lamp;
}

std::vector<Lamp> BuildLamps(engine::Scene& scene, std::span<const LampDef> table, SceneObject* parent) {
  std::vector<Lamp> out;
  out.reserve(table.size());
  for (const LampDef& def : table) out.push_back(BuildLamp(scene, def, parent));
  return out;
}

Handle<engine::TextLabel> BuildLabel(engine::Scene& scene, const LabelDef& def) {
  SceneObject& o = Placed(scene, def.name, def.parent, def.position);
  auto& label = o.Add<engine::TextLabel>(def.kind);
  label.text = def.text;
  label.fontSize = def.fontSize;
  // Done last, once the text and size are in place.
  if (!def.active) o.SetActive(false);
  return &label;
}

Handle<engine::TimelinePlayer> BuildTimeline(engine::Scene& scene, const TimelineDef& def) {
  // A timeline has no position in its definition, so it is created without Placed.
  SceneObject& o = scene.CreateObject(def.name, def.parent);
  auto& timeline = o.Add<engine::TimelinePlayer>();
  timeline.duration = def.duration;
  timeline.endBehaviour = def.endBehaviour;
  // Signals are wired in list order and not sorted here: rows at 2.0 and 0.5 seconds are wired in
  // that order.
  for (const SignalDef& s : def.signals) WireSignal(timeline, s.seconds, s.action);
  return &timeline;
}

}  // namespace scenes
