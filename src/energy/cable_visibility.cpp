/*
 * Switches the charging cable between its waiting, held and placed looks by listening to its own
 * Grabbable. OnEnable collects the rigid bodies below the object and subscribes the three
 * handlers, which then work on that list and on the sender's hand-near marker. Each missing
 * reference is skipped by itself, so the rest of a handler still runs.
 */
#include "energy/cable_visibility.hpp"

#include "engine/scene.hpp"

namespace energy {

void CableVisibility::OnEnable() {
  component = object().Get<vr::Grabbable>();
  // Only bodies active at this moment are collected; one activated later keeps its own mass and
  // stays out of the switch to kinematic.
  for (engine::RigidBody* body : object().FindAllActiveInChildren<engine::RigidBody>())
    cableRigidbodys.emplace_back(body);
  vr::Grabbable* cable = Need(component, "component");
  if (cable == nullptr) return;
  cable->grabbed.Subscribe(*this, &CableVisibility::GrabbableObject_Grabbed);
  cable->released.Subscribe(*this, &CableVisibility::GrabbableObject_Released);
  cable->placed.Subscribe(*this, &CableVisibility::GrabbableObject_Placed);
}

// The empty check must precede the access to element 0. Callers take null as "no marker" and carry
// on.
engine::SceneObject* CableVisibility::HandNearMarker(const vr::Grabbable& cable) {
  if (cable.grabPoints.empty()) {
    ReportMissing("grabPoints[0]");
    return nullptr;
  }
  return Need(cable.grabPoints[0].handNearMarker, "grabPoints[0].handNearMarker");
}

void CableVisibility::GrabbableObject_Grabbed(vr::Grabbable& sender, const vr::GrabEvent& /*e*/) {
  if (engine::SceneObject* spawner = Need(spawnerObject, "spawnerObject")) spawner->SetActive(false);
  if (engine::SkinnedMeshRenderer* mesh = Need(cableMesh, "cableMesh")) mesh->SetEnabled(true);
  if (engine::SceneObject* marker = HandNearMarker(sender)) marker->SetActive(false);
  for (const auto& h : cableRigidbodys) {
    if (engine::RigidBody* body = h.Get()) body->mass = kHeldMass;
  }
}

// Dropped off its anchor: it stays where it falls, for good.
void CableVisibility::GrabbableObject_Released(vr::Grabbable& sender, const vr::GrabEvent& e) {
  if (vr::Grabbable* cable = e.grabbable.Get()) cable->grabbable = false;
  // Destroyed rather than hidden, since a cable that cannot be taken again needs no marker.
  if (engine::SceneObject* marker = HandNearMarker(sender)) scene().Destroy(*marker);
}

void CableVisibility::GrabbableObject_Placed(vr::Grabbable& /*sender*/, const vr::GrabEvent& /*e*/) {
  for (const auto& h : cableRigidbodys) {
    if (engine::RigidBody* body = h.Get()) body->isKinematic = true;
  }
  if (engine::SkinnedMeshRenderer* mesh = Need(cableMesh, "cableMesh")) mesh->SetEnabled(false);
}

}  // namespace energy
