#include "energy/cable_visibility.hpp"

#include "engine/engine.hpp"

namespace energy {

void CableVisibility::OnEnable() {
  component = object().Get<vr::Grabbable>();
  for (engine::RigidBody* body : object().GetAllInActive<engine::RigidBody>())
    cableRigidbodys.emplace_back(body);
  vr::Grabbable* cable = Need(component, "component");
  if (cable == nullptr) return;
  subscribed_ = cable;
  grabbedListener_ = cable->grabbed.Subscribe(
      [this](vr::Grabbable& sender, const vr::GrabEvent& e) { GrabbableObject_Grabbed(sender, e); });
  releasedListener_ = cable->released.Subscribe(
      [this](vr::Grabbable& sender, const vr::GrabEvent& e) { GrabbableObject_Released(sender, e); });
  placedListener_ = cable->placed.Subscribe(
      [this](vr::Grabbable& sender, const vr::GrabEvent& e) { GrabbableObject_Placed(sender, e); });
}

void CableVisibility::OnDisable() {
  if (vr::Grabbable* cable = subscribed_.Get()) {
    cable->grabbed.Unsubscribe(grabbedListener_);
    cable->released.Unsubscribe(releasedListener_);
    cable->placed.Unsubscribe(placedListener_);
  }
  subscribed_.Reset();
}

engine::SceneObject* CableVisibility::HandNearMarker(const vr::Grabbable& cable) {
  if (cable.grabPoints.empty()) {
    missing_.Report(engine().log(), "grab point 0");
    return nullptr;
  }
  return missing_.Need(engine().log(), cable.grabPoints[0].handNearMarker, "grab point 0 hand-near marker");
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
  if (engine::SceneObject* marker = HandNearMarker(sender)) scene().Destroy(*marker);
}

void CableVisibility::GrabbableObject_Placed(vr::Grabbable& /*sender*/, const vr::GrabEvent& /*e*/) {
  for (const auto& h : cableRigidbodys) {
    if (engine::RigidBody* body = h.Get()) body->isKinematic = true;
  }
  if (engine::SkinnedMeshRenderer* mesh = Need(cableMesh, "cableMesh")) mesh->SetEnabled(false);
}

}  // namespace energy
