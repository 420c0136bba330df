#pragma once

#include "engine/scene.hpp"

namespace scenes::story {

// Builds scene 1, the story: the avatar, the house model, the simulated day, the component spawners and
// the wrist watch.
void Build(engine::Scene& scene);

}  // namespace scenes::story
