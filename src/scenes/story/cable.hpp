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
// Scene data: the cable spawner hands out these copies, a rope of eight bones 0.08 apart with nodes of
// radius 0.02. Each copy brings its own stand-in; a cable let go off the car, ungrabbable from then on, is
// flown back by its spawner however near it lies, and a fresh copy follows. Rope nodes sag a little below
// their bones: the joint sets the distance before the step's own gravity moves the node.
struct CableDef {
  int bones = 8;
  float boneLength = 0.08f;  // world units, each bone below the one before
  float mass = 2.0f;         // the cable's own body before the first grab
};
engine::ObjectTemplate CableTemplate(const CableDef& def);

}  // namespace scenes::story
