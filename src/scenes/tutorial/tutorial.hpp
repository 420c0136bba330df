#pragma once

#include "engine/scene.hpp"

namespace scenes::tutorial {

// Builds scene 0, the tutorial: the avatar and the tutorial's place.
void Build(engine::Scene& scene);

}  // namespace scenes::tutorial
