#pragma once

#include "engine/scene.hpp"
#include "scenes/builders.hpp"
#include "scenes/story/cable.hpp"
#include "scenes/story/day.hpp"
#include "scenes/story/house.hpp"
#include "scenes/story/spawners.hpp"
#include "scenes/story/story_flow.hpp"
#include "scenes/watch.hpp"

namespace scenes::story {

// The handles of every area of scene 1.
struct StoryScene {
  AvatarRig rig{};
  House house{};
  Car car{};
  Day day{};
  Spawners spawners{};
  Watch watch{};
  StoryFlow flow{};
};

// Builds scene 1, the story: the avatar, the house model with its lines, the car, the simulated day, the
// component spawners, the wrist watch and the guided story (with `def`'s lines and timings).
StoryScene BuildStoryScene(engine::Scene& scene, const StoryFlowDef& def = {});

// The entry point of scene 1: the story scene with its own lines.
void Build(engine::Scene& scene);

}  // namespace scenes::story
