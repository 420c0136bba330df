#pragma once

#include "engine/handle.hpp"

namespace vr {

class Grabbable;
class PlacementAnchor;
class Grabber;

// What a grab event carries: the object, the placement anchor (or none) and the grabber (or none).
struct GrabEvent {
  engine::Handle<Grabbable> grabbable;
  engine::Handle<PlacementAnchor> anchor;
  engine::Handle<Grabber> grabber;
};

}  // namespace vr
