#pragma once

#include "engine/handle.hpp"

namespace vr {

class Grabbable;
class PlacementAnchor;
class Grabber;

// The five grab events, each raised by the grab manager (and, for the first three, by the object too).
enum class GrabEventKind { Grabbed, Released, Placed, Removing, Removed };

// What a grab event carries: the object, the placement anchor (or none) and the grabber (or none).
struct GrabEvent {
  engine::Handle<Grabbable> grabbable;
  engine::Handle<PlacementAnchor> anchor;
  engine::Handle<Grabber> grabber;
};

}  // namespace vr
