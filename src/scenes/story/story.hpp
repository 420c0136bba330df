#pragma once

#include "engine/scene.hpp"
#include "scenes/builders.hpp"
#include "scenes/story/car.hpp"
#include "scenes/story/day.hpp"
#include "scenes/story/floor.hpp"
#include "scenes/story/house.hpp"
#include "scenes/story/information.hpp"
#include "scenes/story/lines.hpp"
#include "scenes/story/narration.hpp"
#include "scenes/story/spawners.hpp"
#include "scenes/story/story_flow.hpp"
#include "scenes/story/watch_pages.hpp"
#include "scenes/watch.hpp"

namespace scenes::story {

// The handles of every area of scene 1.
struct StoryScene {
  AvatarRig rig{};
  Handle<engine::BoxCollider> floor{};
  House house{};
  Lines lines{};
  Car car{};
  Day day{};
  Spawners spawners{};
  Watch watch{};
  Narration narration{};
  WatchPages pages{};
  Information information{};
};

// What a test may change in scene 1: the lines and their timings, the story's wiring.
struct StorySceneDef {
  NarrationDef narration{};
  StoryFlowDef flow{};
};

// Builds scene 1, the story: the avatar, the floor, the house model with its lines, the car, the simulated
// day, the component spawners, the wrist watch, the guide's narration and the watch pages, then wires the
// story to them, and adds the information displays. The areas are built in this order, which is the order
// their scripts wake and run in.
StoryScene BuildStoryScene(engine::Scene& scene, const StorySceneDef& def = {});

// The entry point of scene 1: the story scene with its own lines.
void Build(engine::Scene& scene);

}  // namespace scenes::story
