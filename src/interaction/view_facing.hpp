#pragma once

namespace engine {
class SceneObject;
}

namespace interaction {

// Turns `object` so that it looks the way `camera` looks, with the camera's roll: its forward points at its
// own position plus the camera's forward, with the camera's up as up.
void FaceAlongView(engine::SceneObject& object, const engine::SceneObject& camera);

}  // namespace interaction
