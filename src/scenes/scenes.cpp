/*
 * Gives the engine one build function per scene index, each naming its wiring context before it
 * builds.
 */
#include "scenes/scenes.hpp"

#include "engine/engine.hpp"
#include "scenes/story/story.hpp"
#include "scenes/tutorial/tutorial.hpp"
#include "scenes/wiring.hpp"

namespace scenes {

void RegisterAll(engine::Engine& engine) {
  engine.RegisterScene(0, [](engine::Scene& scene) {
    // A named local, so it lasts until Build returns.
    const WiringPlan::Context wirings("scene 0");
    tutorial::Build(scene);
  });
  engine.RegisterScene(1, [](engine::Scene& scene) {
    const WiringPlan::Context wirings("scene 1");
    story::Build(scene);
  });
}

}  // namespace scenes
