#pragma once

namespace engine {
class Engine;
}

namespace scenes {

// Registers the tutorial (build index 0) and the story (build index 1) with the engine.
void RegisterAll(engine::Engine& engine);

}  // namespace scenes
