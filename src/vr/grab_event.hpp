#pragma once

#include <vector>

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
  // Released and placed: every grabber whose hold the event ends, in the order they took hold. A placement
  // by code can end two holds with its one placed event (then `grabber` is the last of them).
  std::vector<engine::Handle<Grabber>> lettingGo;
};

}  // namespace vr
