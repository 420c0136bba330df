#pragma once

#include "energy/cable_visibility.hpp"
#include "energy/rope_root.hpp"
#include "scenes/builders.hpp"

namespace scenes::story {

// The charging cable as a component copy: a grabbable root (placement tag "LoadingCable") with a body that
// falls once let go (kinematic while it waits) and a box in the cable's collision group; child 0 the hidden
// skinned mesh "CableMesh", child 1 "Center", grab point 0's hand-near marker "HandNear", the rope: root
// bone "Rope" (with RopeRoot) over a chain "Bone 1".."Bone n", and "StandIn", the cable shown at its
// spawner (CableVisibility's spawnerObject), hidden once a hand takes it.
struct CableDef {
  int bones = 8;
  float boneLength = 0.08f;  // world units, each bone below the one before
  float mass = 2.0f;         // the cable's own body before the first grab
};
engine::ObjectTemplate CableTemplate(const CableDef& def);

// The car at the parking space with the cable's anchor "Car/Anchor LoadingCable 0".
struct Car {
  Handle<SceneObject> root;
  Handle<vr::PlacementAnchor> cableAnchor;
};
Car BuildCar(engine::Scene& scene, const glm::vec3& position = {12.0f, 0.0f, 5.0f});

}  // namespace scenes::story
