/*
 * Turns tables of simulated hours into timeline signals and builds the day around that timeline.
 * BuildDay collects the requested signals, creates the timeline and wires it to the house's
 * balance; with def.cycle off it stops there and the other handles stay missing. Otherwise the
 * sun-path animator and the day cycle go on the timeline's own object, BuildClock makes the sun,
 * clock and icons that the cycle is then wired to, and BuildButtons follows because it binds to
 * day.cycle.
 */
#include "scenes/story/day.hpp"

#include <algorithm>
#include <iterator>

namespace scenes::story {

namespace {

using energy::DaytimeCycle;
using energy::EnergyManagement;

// What the day timeline switches, at simulated hours.
struct HourRow {
  // Counted from the start of the timeline on a 24-hour scale, so the rows hold for any duration:
  // 5.5 fires at 5.5 * 240 / 24 = 55 s in the default day.
  double hour;
  // Takes no argument, which is why the lamps, whose operations need an index, have their own row
  // type.
  void (EnergyManagement::*operation)();
};
const HourRow kDayParts[] = {
    {5.5, &EnergyManagement::Morning},
    {10.5, &EnergyManagement::Midday},
    {14.5, &EnergyManagement::Afternoon},
    {19.5, &EnergyManagement::Night},
};
// Every device has an on row and an off row within the same day, so nothing in this table stays on
// past midnight. In a 240 s day the washer runs from 65 s to 85 s.
const HourRow kDevices[] = {
    {6.5, &EnergyManagement::WasherActive}, {8.5, &EnergyManagement::WasherInactive},
    {11.5, &EnergyManagement::OvenActive},  {12.5, &EnergyManagement::OvenInactive},
    {18.0, &EnergyManagement::TVActive},    {22.0, &EnergyManagement::TVInactive},
};
struct LampRow {
  double hour;
  int lamp;  // index into the balance's lights
  bool on;
};
// Lamp 0 is switched on and off twice, morning and evening. The indices reach 3, so the balance
// needs at least four lights; BuildHouse adds its six only when it builds the displays.
const LampRow kLamps[] = {
    {6.0, 0, true},  {7.5, 0, false},  {19.0, 0, true},  {19.5, 1, true},
    {20.0, 3, true}, {22.5, 3, false}, {23.0, 1, false}, {23.5, 0, false},
};

// Appends to what is already in out and keeps the rows' order, so a caller can put several tables
// into one list.
void AddRows(std::vector<SignalDef>& out, std::span<const HourRow> rows, EnergyManagement& energy,
             double secondsPerHour) {
  for (const HourRow& row : rows) {
    out.push_back({.seconds = row.hour * secondsPerHour, .action = engine::Bind(energy, row.operation)});
  }
}

// The luminosity animator sits on the sun itself, unlike the sun-path animator, which BuildDay
// puts on the timeline's object.
void BuildClock(engine::Scene& scene, Day& day) {
  day.sun = &BuildObject(scene, {.name = "Sun"});
  day.luminosity = &day.sun->Add<engine::Animator>();
  day.clock = &BuildObject(scene, {.name = "Clock"});
  // The hour hand has to come first, because Day::hands is read as hour, then minute.
  for (const char* name : {"HourHand", "MinuteHand"}) {
    auto& hand = BuildObject(scene, {.name = name, .parent = day.clock.Get()}).Add<interaction::RotateSelf>();
    // Assigning the literal "Z" trips a false -Wrestrict inside the standard library (GCC 12, -O2).
    hand.rotationAxis = std::string(1, 'Z');
    hand.rotationSpeed = 90.0f;
    day.hands.emplace_back(&hand);
  }
  day.time = BuildLabel(scene, {.name = "Time", .kind = engine::TextLabel::Kind::Rich});
  day.playIcon = &BuildObject(scene, {.name = "PlayIcon"});
  day.pauseIcon = &BuildObject(scene, {.name = "PauseIcon", .active = false});
}

// Needs day.cycle to be set already, since both buttons bind to it. The stop button starts without
// taking presses whatever the definition says; the start button does so only with startLocked.
void BuildButtons(engine::Scene& scene, Day& day, const DayDef& def) {
  DaytimeCycle& cycle = *day.cycle;
  day.start = BuildButton(scene, {.name = "StartButton",
                                  .position = def.startButton,
                                  .materials = {"ComponentIdle"},
                                  .interactable = !def.startLocked,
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
    interaction::VRButton& button = *b->button;
    // Bound after BuildButton rather than listed in its onPressed, because the call passes the
    // button's own handle, which exists only once the button is built.
    WireBinding(button, "onPressed", button.onPressed,
                engine::Bind(cycle, &DaytimeCycle::PressButton, b->button));
  }
  Wire(cycle, "startCycle", cycle.startCycle, day.start.button);
  Wire(cycle, "stopCycle", cycle.stopCycle, day.stop.button);
  Wire(cycle, "startCycleIdleMaterial", cycle.startCycleIdleMaterial, &scene.AddMaterial("StartCycleIdle"));
  Wire(cycle, "startCycleActiveMaterial", cycle.startCycleActiveMaterial,
       &scene.AddMaterial("StartCycleActive"));
  Wire(cycle, "stopCycleActiveMaterial", cycle.stopCycleActiveMaterial,
       &scene.AddMaterial("StopCycleActive"));
  // The same name as the material both buttons are built with, so the two places must change
  // together.
  Wire(cycle, "idleMaterial", cycle.idleMaterial, &scene.AddMaterial("ComponentIdle"));
}

}  // namespace

// With a duration of 240 s, an hour is 10 s and the signals fall at 55, 105, 145 and 195 s.
std::vector<SignalDef> DayPartSignals(EnergyManagement& energy, double duration) {
  std::vector<SignalDef> out;
  AddRows(out, kDayParts, energy, duration / 24.0);
  return out;
}

// The result is grouped by table, not sorted by time: at 240 s the television's off signal at 220
// s is followed by lamp 0's on signal at 60 s. Code that reads the list must not take it to be in
// order.
std::vector<SignalDef> HouseholdSignals(EnergyManagement& energy, double duration) {
  const double secondsPerHour = duration / 24.0;
  std::vector<SignalDef> out;
  AddRows(out, kDevices, energy, secondsPerHour);
  for (const LampRow& row : kLamps) {
    out.push_back(
        {.seconds = row.hour * secondsPerHour,
         .action = engine::Bind(
             energy, row.on ? &EnergyManagement::LightActive : &EnergyManagement::LightInactive, row.lamp)});
  }
  return out;
}

Day BuildDay(engine::Scene& scene, const House& house, const DayDef& def) {
  Day day;
  // Dereferenced at once, so the house must have been built before its day.
  EnergyManagement& energy = *house.energy;
  std::vector<SignalDef> signals;
  if (def.dayPartSignals) signals = DayPartSignals(energy, def.duration);
  // Appended behind the day parts, if there are any. With both flags off the timeline is still
  // built, just without signals.
  if (def.householdSignals)
    std::ranges::move(HouseholdSignals(energy, def.duration), std::back_inserter(signals));
  day.timeline = BuildTimeline(scene, {.name = "DaytimeCycle",
                                       .duration = def.duration,
                                       .endBehaviour = def.endBehaviour,
                                       .signals = std::move(signals)});
  Wire(energy, "daytimeCircleTimeline", energy.daytimeCircleTimeline, day.timeline);
  if (!def.cycle) return day;

  SceneObject& dayObject = day.timeline->object();
  day.sunPath = &dayObject.Add<engine::Animator>();
  BuildClock(scene, day);
  DaytimeCycle& cycle = dayObject.Add<DaytimeCycle>();
  day.cycle = &cycle;
  Wire(cycle, "play", cycle.play, day.playIcon);
  Wire(cycle, "pause", cycle.pause, day.pauseIcon);
  Wire(cycle, "time", cycle.time, day.time);
  Wire(cycle, "sun", cycle.sun, day.sun);
  Wire(cycle, "clock", cycle.clock, day.clock);
  Wire(cycle, "_energyManagement", cycle._energyManagement, house.energy);
  // house.lines is a missing handle if the house was built without displays.
  Wire(cycle, "_lineController", cycle._lineController, house.lines);
  BuildButtons(scene, day, def);
  // Comes last, so that the clock is still active while its hands, animator and wiring are set up.
  if (def.clockHidden) {
    day.clock->Add<engine::Animator>();
    day.clock->SetActive(false);
  }
  return day;
}

}  // namespace scenes::story
