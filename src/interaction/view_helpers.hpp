#pragma once

namespace engine {
class SceneObject;
}
namespace vr {
class Grabbable;
}

namespace interaction {

// Turns `object` to look along `camera`'s forward with the camera's up: its world rotation becomes the
// camera's, wherever it stands.
void FaceAlongView(engine::SceneObject& object, const engine::SceneObject& camera);

// The grab manager's being-grabbed query for `g`; false without a grabbable or a grab manager.
bool IsBeingGrabbed(const vr::Grabbable* g);

}  // namespace interaction
