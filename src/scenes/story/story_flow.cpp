#include "scenes/story/story_flow.hpp"

#include "energy/daytime_cycle.hpp"
#include "interaction/vr_button.hpp"

namespace scenes::story {

namespace {

using ::story::StoryController;

// The day's checks, in the order they fire.
void BindObjectiveSignals(const Day& day, const StoryFlowDef& def, StoryController& story) {
  engine::TimelinePlayer& timeline = *day.timeline;
  const double secondsPerHour = timeline.duration / 24.0;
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

  story._daytimeCycle = areas.day.cycle;
  story.clock = areas.day.clock;
  story._energyManagement = areas.house.energy;
  story.energyDisplayComponents = areas.house.energyDisplays;
  story.chargeBattery = areas.house.battery;
  story.chargeIndexPercent = areas.house.carPercentPanel;
  story.chargeIndexkWh = areas.house.carKWHPanel;
  story.wirtschaftsraumPulsator = areas.house.pulsator;
  story.componentSpawners.assign(areas.spawners.objects.begin(), areas.spawners.objects.end());
  story._holoWatch = areas.watch.watch;
  story._holoWatchAudio = areas.watch.audio;
  story.watchUI.assign(areas.pages.objects.begin(), areas.pages.objects.end());
  story.label = areas.pages.heading;
  story.objectiveText = areas.pages.task;
  story.car = areas.car.root;
  story.loadingCable = areas.car.pluggedCable;

  // The day's first press is the first objective.
  areas.day.start.button->onPressed.Add(engine::Bind(story, &StoryController::ActivateDaytimeCycle));
  BindObjectiveSignals(areas.day, def, story);
}

}  // namespace scenes::story
