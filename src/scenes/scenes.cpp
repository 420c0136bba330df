#include "scenes/scenes.hpp"

#include "engine/engine.hpp"
#include "scenes/story/story.hpp"
#include "scenes/tutorial/tutorial.hpp"

namespace scenes {

void RegisterAll(engine::Engine& engine) {
  engine.RegisterScene(0, tutorial::Build);
  engine.RegisterScene(1, story::Build);
}

}  // namespace scenes
