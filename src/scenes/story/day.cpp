#include "scenes/story/day.hpp"

namespace scenes::story {

namespace {

using energy::DaytimeCycle;
using energy::EnergyManagement;

// Simulated hours at which the day parts begin.
const SignalRow<EnergyManagement> kDayParts[] = {
    {5.5, &EnergyManagement::Morning},
    {10.5, &EnergyManagement::Midday},
    {14.5, &EnergyManagement::Afternoon},
    {19.5, &EnergyManagement::Night},
};

void BuildClock(engine::Scene& scene, Day& day) {
  day.sun = &BuildObject(scene, {.name = "Sun"});
  day.luminosity = &day.sun->Add<engine::Animator>();
  day.clock = &BuildObject(scene, {.name = "Clock"});
  for (const char* name : {"HourHand", "MinuteHand"}) {
    auto& hand = BuildObject(scene, {.name = name, .parent = day.clock.Get()}).Add<interaction::RotateSelf>();
    hand.rotationAxis =
        std::string(1, 'Z');  // a plain assignment from "Z" trips a false -Wrestrict in GCC 12 at -O2
    hand.rotationSpeed = 90.0f;
    day.hands.emplace_back(&hand);
  }
  day.time = BuildLabel(scene, {.name = "Time", .kind = engine::TextLabel::Kind::Rich});
  day.playIcon = &BuildObject(scene, {.name = "PlayIcon"});
  day.pauseIcon = &BuildObject(scene, {.name = "PauseIcon", .active = false});
}

void BuildButtons(engine::Scene& scene, Day& day, const DayDef& def) {
  DaytimeCycle& cycle = *day.cycle;
  day.start = BuildButton(scene, {.name = "StartButton",
                                  .position = def.startButton,
                                  .materials = {"ComponentIdle"},
                                  .animator = true,
                                  .onPressed = {engine::Bind(cycle, &DaytimeCycle::ButtonController)}});
  day.stop = BuildButton(scene, {.name = "StopButton",
                                 .position = def.stopButton,
                                 .materials = {"ComponentIdle"},
                                 .interactable = false,
                                 .animator = true,
                                 .onPressed = {engine::Bind(cycle, &DaytimeCycle::StopSimulation)}});
  // Each button also tells the cycle that it was the one pressed.
  for (const Button* b : {&day.start, &day.stop}) {
    b->button->onPressed.Add(engine::Bind(cycle, &DaytimeCycle::PressButton, b->button));
  }
  cycle.startCycle = day.start.button;
  cycle.stopCycle = day.stop.button;
  cycle.startCycleIdleMaterial = &scene.AddMaterial("StartCycleIdle");
  cycle.startCycleActiveMaterial = &scene.AddMaterial("StartCycleActive");
  cycle.stopCycleActiveMaterial = &scene.AddMaterial("StopCycleActive");
  cycle.idleMaterial = &scene.AddMaterial("ComponentIdle");
}

}  // namespace

std::vector<SignalDef> DayPartSignals(EnergyManagement& energy, double duration) {
  std::vector<SignalDef> out;
  for (const auto& row : kDayParts) {
    out.push_back({.seconds = row.seconds * duration / 24.0, .action = engine::Bind(energy, row.operation)});
  }
  return out;
}

Day BuildDay(engine::Scene& scene, const House& house, const DayDef& def) {
  Day day;
  EnergyManagement& energy = *house.energy;
  day.timeline = BuildTimeline(scene, {.name = "DaytimeCycle",
                                       .duration = def.duration,
                                       .endBehaviour = def.endBehaviour,
                                       .signals = def.dayPartSignals ? DayPartSignals(energy, def.duration)
                                                                     : std::vector<SignalDef>{}});
  energy.daytimeCircleTimeline = day.timeline;
  if (!def.cycle) return day;

  SceneObject& dayObject = day.timeline->object();
  day.sunPath = &dayObject.Add<engine::Animator>();
  BuildClock(scene, day);
  DaytimeCycle& cycle = dayObject.Add<DaytimeCycle>();
  day.cycle = &cycle;
  cycle.play = day.playIcon;
  cycle.pause = day.pauseIcon;
  cycle.time = day.time;
  cycle.sun = day.sun;
  cycle.clock = day.clock;
  cycle._energyManagement = house.energy;
  cycle._lineController = house.lines;
  BuildButtons(scene, day, def);
  return day;
}

}  // namespace scenes::story
