/*
 * Connects the finished areas to the story controller and creates no objects of its own.
 * BuildStoryFlow sets the start pose, wires the handles, binds the start button and finally puts
 * the objective checks on the day's timeline. The areas must be built beforehand, since their
 * handles are read and some are dereferenced here.
 */
#include "scenes/story/story_flow.hpp"

#include "energy/daytime_cycle.hpp"
#include "interaction/vr_button.hpp"

namespace scenes::story {

namespace {

using ::story::StoryController;

// The day's checks, in the order they fire.
void BindObjectiveSignals(const Day& day, const StoryFlowDef& def, StoryController& story) {
  engine::TimelinePlayer& timeline = *day.timeline;
  // Converts simulated hours to timeline seconds. If the timeline lasted 48 seconds, an hour would
  // take 2, the battery check at 19.0 would fall at 38 and the late checks at 23.5 would fall at
  // 47.
  const double secondsPerHour = timeline.duration / 24.0;
  // The last three rows share one time, so their order in the table is all that ranks them.
  // ObjectiveFailed stays last, after the checks of the car and the inverter.
  const SignalRow<StoryController> rows[] = {
      {def.batteryHour * secondsPerHour, &StoryController::BatteryChargeObjective},
      {def.lateHour * secondsPerHour, &StoryController::WallboxObjective},
      {def.lateHour * secondsPerHour, &StoryController::TestedWithWechselrichter},
      {def.lateHour * secondsPerHour, &StoryController::ObjectiveFailed},
  };
  AddSignals<StoryController>(timeline, story, rows);
}

}  // namespace

void BuildStoryFlow(const StoryAreas& areas, const StoryFlowDef& def) {
  StoryController& story = *areas.narration.story;
  story.avatarStartPosition = def.avatarStartPosition;
  story.avatarStartRotation = def.avatarStartRotation;

  Wire(story, "_daytimeCycle", story._daytimeCycle, areas.day.cycle);
  Wire(story, "clock", story.clock, areas.day.clock);
  Wire(story, "_energyManagement", story._energyManagement, areas.house.energy);
  Wire(story, "energyDisplayComponents", story.energyDisplayComponents, areas.house.energyDisplays);
  Wire(story, "chargeBattery", story.chargeBattery, areas.house.battery);
  Wire(story, "chargeIndexPercent", story.chargeIndexPercent, areas.house.carPercentPanel);
  Wire(story, "chargeIndexkWh", story.chargeIndexkWh, areas.house.carKWHPanel);
  Wire(story, "wirtschaftsraumPulsator", story.wirtschaftsraumPulsator, areas.house.pulsator);
  // The array is indexed by StorySpawner, so the controller's list is filled in that same order.
  for (const auto& spawner : areas.spawners.objects)
    WireInto(story, "componentSpawners", story.componentSpawners, spawner);
  Wire(story, "_holoWatch", story._holoWatch, areas.watch.watch);
  Wire(story, "_holoWatchAudio", story._holoWatchAudio, areas.watch.audio);
  for (const auto& page : areas.pages.objects) WireInto(story, "watchUI", story.watchUI, page);
  Wire(story, "label", story.label, areas.pages.heading);
  Wire(story, "objectiveText", story.objectiveText, areas.pages.task);
  Wire(story, "car", story.car, areas.car.root);
  Wire(story, "loadingCable", story.loadingCable, areas.car.pluggedCable);

  // The day's first press is the first objective.
  interaction::VRButton& start = *areas.day.start.button;
  WireBinding(start, "onPressed", start.onPressed,
              engine::Bind(story, &StoryController::ActivateDaytimeCycle));
  BindObjectiveSignals(areas.day, def, story);
}

}  // namespace scenes::story
