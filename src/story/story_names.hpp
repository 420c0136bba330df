#pragma once

#include <cstddef>

namespace story {

// The names by which the story addresses its scene data. Each is the entry of a list the scene fills
// (StoryController::watchUI, componentSpawners, avatarLines); the scene builds every entry at the place its
// name gives, so the state table and the scene cannot disagree about what an entry is.

// The watch pages, by their entry in watchUI.
enum class WatchPage {
  Menu = 0,       // the info button at child kInfoButtonChild
  Start = 1,      // the green arrow that lets the components appear
  Question1 = 2,  // the questions: answers A, B, C
  Question2 = 3,
  Question3 = 4,
  Info = 5,       // the back button at child kBackButtonChild
  End = 6,        // the reset button
  Task = 7,       // the heading and the task text
  Continue1 = 8,  // the arrow that goes on after question 1's answer
  Continue2 = 9,
  Continue3 = 10,
  Hint = 11,
};
inline constexpr size_t kWatchPageCount = 12;

// Children of watch pages that the story reaches by index.
inline constexpr size_t kInfoButtonChild = 2;  // on WatchPage::Menu
inline constexpr size_t kBackButtonChild = 3;  // on WatchPage::Info

// The component spawners, by their entry in componentSpawners, in the order the story shows them.
enum class StorySpawner {
  Inverter = 0,  // the unlimited spawner
  SolarPanels = 1,
  BatteryStore = 2,
  ChargingStation = 3,
  ChargingCable = 4,
};
inline constexpr size_t kStorySpawnerCount = 5;

// The narrated lines, by their entry in avatarLines: what the guide says, in story order. Lines up to
// Farewell are queued by the states, the last three by the narration of missed objectives.
enum class StoryLine {
  Welcome = 0,
  WatchShowsTasks = 1,
  SolarPanelsHere = 2,
  PanelsOnTheRoof = 3,
  FirstPanelReady = 4,
  RunADay = 5,
  WatchTheProduction = 6,
  FirstQuestion = 7,
  DirectCurrent = 8,
  BringTheInverter = 9,
  SolarPowerInTheHouse = 10,
  NoSunAtNight = 11,
  BatteryStoreKeepsPower = 12,
  BatteryStoreConnected = 13,
  SecondQuestion = 14,
  FillTheBatteryStore = 15,
  BatteryStoreFull = 16,
  ChargeTheCar = 17,
  PlaceTheChargingStation = 18,
  CarOnTheCable = 19,
  ThirdQuestion = 20,
  ChargeWithSunPower = 21,
  Farewell = 22,
  BatteryObjectiveMissed = 23,
  CarObjectiveMissed = 24,
  NoSolarPanelPlaced = 25,
};

// A narrator figure's child that is its guide sphere.
inline constexpr size_t kGuideSphereChild = 3;

// The entry a name stands for.
constexpr size_t Index(WatchPage page) { return static_cast<size_t>(page); }
constexpr size_t Index(StorySpawner spawner) { return static_cast<size_t>(spawner); }
constexpr size_t Index(StoryLine line) { return static_cast<size_t>(line); }

}  // namespace story
