#include "scenes/scenes.hpp"

#include "engine/engine.hpp"

namespace scenes {

void RegisterAll(engine::Engine& engine) {
  engine.RegisterScene(0, [](engine::Scene& scene) { scene.CreateObject("Tutorial"); });
  engine.RegisterScene(1, [](engine::Scene& scene) { scene.CreateObject("Story"); });
}

}  // namespace scenes
