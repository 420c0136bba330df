#pragma once

namespace vr {
class Grabbable;
}

namespace interaction {

// The grab manager's being-grabbed query for `g`; false without a grabbable or a grab manager.
bool IsBeingGrabbed(const vr::Grabbable* g);

}  // namespace interaction
