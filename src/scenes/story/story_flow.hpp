#pragma once

#include "scenes/builders.hpp"
#include "scenes/story/car.hpp"
#include "scenes/story/day.hpp"
#include "scenes/story/house.hpp"
#include "scenes/story/narration.hpp"
#include "scenes/story/spawners.hpp"
#include "scenes/story/watch_pages.hpp"
#include "scenes/watch.hpp"

namespace scenes::story {

// The story's wiring: it builds nothing. It hands the story controller the handles of every area it acts
// on, binds the day's start button to the day's first objective, and puts the day's objective checks on the
// day timeline: the battery before nightfall, then the car (whose charge only grows), the inverter and the
// narration of what was missed late in the day.
// Scene data: the start button (locked until the story allows it) also calls ActivateDaytimeCycle; the
// timeline checks the battery at 19:00 and the car, the inverter and the missed objectives at 23:30.
struct StoryFlowDef {
  glm::vec3 avatarStartPosition{0.0f};
  glm::quat avatarStartRotation{1.0f, 0.0f, 0.0f, 0.0f};
  double batteryHour = 19.0;  // simulated hours of the checks
  double lateHour = 23.5;
};

// The areas the story is wired to.
struct StoryAreas {
  const Narration& narration;
  const WatchPages& pages;
  const House& house;
  const Day& day;
  const Spawners& spawners;
  const Watch& watch;
  const Car& car;
};

void BuildStoryFlow(const StoryAreas& areas, const StoryFlowDef& def = {});

}  // namespace scenes::story
