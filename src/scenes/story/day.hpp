#pragma once

#include <span>
#include <vector>

#include "energy/daytime_cycle.hpp"
#include "interaction/rotate_self.hpp"
#include "scenes/builders.hpp"
#include "scenes/story/house.hpp"

namespace scenes::story {

// The simulated day: "DaytimeCycle" with the day timeline, the sun-path animator and the day cycle; "Sun"
// with its luminosity animator; "Clock" with an hour and a minute hand; the digital clock "Time"; the play
// and pause icons; the start and stop buttons bound as the scene binds them. The house's balance runs on the
// same timeline.
// Scene data: the day lasts 240 s (10 s per simulated hour); the timeline switches the day parts at 5:30,
// 10:30, 14:30 and 19:30 simulated time, and the washer, oven, television and lamps by the tables in
// day.cpp; the start and stop buttons stand within reach of the avatar's right hand. The story's day starts
// with its clock hidden and its start button locked.
struct DayDef {
  double duration = 240.0;  // seconds: 10 s per simulated hour
  engine::TimelinePlayer::EndBehaviour endBehaviour = engine::TimelinePlayer::EndBehaviour::Hold;
  bool cycle = true;              // the day cycle with its clock, sun, icons and buttons
  bool dayPartSignals = false;    // the timeline switches the balance's day parts (DayPartSignals)
  bool householdSignals = false;  // and the devices and lamps (HouseholdSignals)
  // The story's day: the clock starts hidden with the animator the story fades it in by, and the start
  // button takes no press until the story allows it.
  bool clockHidden = false;
  bool startLocked = false;
  glm::vec3 startButton{-0.1f, 1.5f, 0.6f};
  glm::vec3 stopButton{0.1f, 1.5f, 0.6f};
};

struct Day {
  Handle<engine::TimelinePlayer> timeline;
  Handle<engine::Animator> sunPath;
  Handle<engine::Animator> luminosity;
  Handle<energy::DaytimeCycle> cycle;
  Handle<SceneObject> sun;
  Handle<SceneObject> clock;
  std::vector<Handle<interaction::RotateSelf>> hands;  // hour, minute
  Handle<engine::TextLabel> time;
  Handle<SceneObject> playIcon;
  Handle<SceneObject> pauseIcon;
  Button start;
  Button stop;
};

Day BuildDay(engine::Scene& scene, const House& house, const DayDef& def = {});

// The day parts of a day of `duration` seconds, as timeline signal times and the balance's operations.
std::vector<SignalDef> DayPartSignals(energy::EnergyManagement& energy, double duration);
// The devices and lamps the household switches over such a day.
std::vector<SignalDef> HouseholdSignals(energy::EnergyManagement& energy, double duration);

}  // namespace scenes::story
