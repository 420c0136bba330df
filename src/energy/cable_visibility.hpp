#pragma once

#include <vector>

#include "engine/handle.hpp"
#include "engine/physics.hpp"
#include "engine/renderer.hpp"
#include "engine/scene_object.hpp"
#include "engine/script.hpp"
#include "vr/grab_event.hpp"
#include "vr/grabbable.hpp"

namespace energy {

// On the charging cable's grabbable object, listening to the cable's own grab events. Taken: the spawner's
// stand-in hides, the cable mesh shows and its bodies grow heavy. Placed: its bodies turn kinematic and the
// mesh hides. Dropped anywhere else: it can never be taken again.
class CableVisibility : public engine::Script {
 public:
  std::string ErrorOwner() const override { return "CableVisibility"; }

  std::vector<engine::Handle<engine::RigidBody>> cableRigidbodys;  // appended at every enable
  engine::Handle<vr::Grabbable> component;                         // taken at enable
  engine::Handle<engine::SkinnedMeshRenderer> cableMesh;
  engine::Handle<engine::SceneObject> spawnerObject;

  static constexpr float kHeldMass = 100.0f;

 protected:
  void OnEnable() override;

 private:
  void GrabbableObject_Grabbed(vr::Grabbable& sender, const vr::GrabEvent& e);
  void GrabbableObject_Released(vr::Grabbable& sender, const vr::GrabEvent& e);
  void GrabbableObject_Placed(vr::Grabbable& sender, const vr::GrabEvent& e);
  // The hand-near marker of grab point 0; a missing one writes an error line.
  engine::SceneObject* HandNearMarker(const vr::Grabbable& cable);
};

}  // namespace energy
