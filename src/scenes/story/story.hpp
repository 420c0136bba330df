#pragma once

#include "engine/scene.hpp"

namespace scenes::story {

// Builds scene 1, the story: the avatar, the house model and the simulated day.
void Build(engine::Scene& scene);

}  // namespace scenes::story
