/*
 * Tests the hourly energy balance and the registry of solar panels behind it. Playing the day
 * timeline changes the hour index, and each change makes one step that works out production,
 * usage, charge and the car's share. The grid flags and the battery lid instead follow the current
 * values in each frame, even when the day stands still. Panels enter and leave through real grab
 * events, which update a list per roof side, a shared total list and a count. The day parts are
 * static flags, so tests can set them directly, before or after a panel is placed.
 */
#include "energy/energy_management.hpp"

#include <gmock/gmock.h>

#include <gtest/gtest.h>
#include <algorithm>

#include "energy_scene.hpp"

namespace energy_test {
namespace {

using energy::StoryFlags;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class EnergyBalance : public EnergyScene {};

// The smallest real use: a panel goes onto the south roof, the day plays, and the first simulated hour
// computes the midday production and logs the balance.
TEST_F(EnergyBalance, APanelOnTheSouthRoofProducesAtMidday) {
  // By default a panel yields 1.5 and the day lasts 240 s, which makes 10 s per simulated hour.
  Load();
  Place(Panel(0), Anchor("SolarSouth"));
  EXPECT_EQ(Em().placedModules, 1.0f);

  Em().Midday();
  Day().Play();
  engine_.Run(10.0, 20000);  // one simulated hour of a 240 s day

  EXPECT_EQ(Em().production, 1.5f);
  // The prefix catches the production line and the balance line and so checks their order too. The
  // charge stays 0 in spite of the production because the battery has not been activated.
  EXPECT_THAT(LinesStartingWith("P"),
              ElementsAre("PRODUCTION MIDDAY = 1,5", "PROD.: 1,5 USAGE: 0 CHARGE: 0"));
  EXPECT_TRUE(engine_.log().Contains("OVERFLOW: False"));
}

// --- the hour index

struct TimelineStep {
  enum Kind { Play, Pause, Resume, Stop, Run } kind;
  double seconds = 0.0;  // for Run
  // The total number of hourly steps expected after this action, not the number it adds.
  size_t stepsAfter = 0;
};

struct HourIndexCase {
  const char* name;
  std::vector<TimelineStep> steps;
};

void PrintTo(const HourIndexCase& c, std::ostream* os) { *os << c.name; }

class HourIndex : public EnergyScene, public ::testing::WithParamInterface<HourIndexCase> {};

// Works through a script of timeline actions and compares the total steps after each one. The hour
// is the day time divided by 10 and cut to a whole number; a step is due when it differs from the
// hour before, in either direction.
TEST_P(HourIndex, StepsOnlyWhenTheIndexChanges) {
  Load();  // 240 s: 10 s per simulated hour
  size_t i = 0;
  for (const TimelineStep& s : GetParam().steps) {
    switch (s.kind) {
      case TimelineStep::Play:
        Day().Play();
        break;
      case TimelineStep::Pause:
        Day().Pause();
        break;
      case TimelineStep::Resume:
        Day().Resume();
        break;
      case TimelineStep::Stop:
        Day().Stop();
        break;
      case TimelineStep::Run:
        engine_.Run(s.seconds, 20000);
        break;
    }
    EXPECT_EQ(Steps(), s.stepsAfter) << "after step " << i << " at day time " << Day().time();
    ++i;
  }
}

using S = TimelineStep;
// Stopping sets the time back to 0. After hour 3 this is a change from 3 to 0, noticed in the next
// frame and counted as a fourth step; within hour 0 nothing changes. A pause adds no time: 15 s
// before it plus 4.98 s after it are still hour 1, and the next 0.02 s reach hour 2.
INSTANTIATE_TEST_SUITE_P(
    EnergyManagement, HourIndex,
    ::testing::Values(
        HourIndexCase{"FirstStepAtTenSeconds",
                      {{S::Play}, {S::Run, 9.99}, {S::Run, 0.01, 1}, {S::Run, 9.98, 1}}},
        HourIndexCase{"APauseHoldsTheHour",
                      {{S::Play},
                       {S::Run, 15.0, 1},
                       {S::Pause, 0, 1},
                       {S::Run, 30.0, 1},
                       {S::Resume, 0, 1},
                       {S::Run, 4.98, 1},
                       {S::Run, 0.02, 2}}},
        HourIndexCase{"AStopAfterHourThreeCountsAsAnHourChange",
                      {{S::Play}, {S::Run, 35.0, 3}, {S::Stop, 0, 3}, {S::Run, 0.02, 4}, {S::Run, 5.0, 4}}},
        // 39.999999 s narrowed to single precision is 40 s: hour 4, where double precision says 3.
        HourIndexCase{"TimeIsNarrowedToSinglePrecision", {{S::Play}, {S::Run, 39.999999, 4}}},
        HourIndexCase{"AStopWithinHourZeroIsNoChange", {{S::Play}, {S::Run, 5.0}, {S::Stop}, {S::Run, 1.0}}},
        HourIndexCase{"NoStepAtHourZeroOnTheFirstDay", {{S::Run, 50.0}, {S::Play}, {S::Run, 9.98}}},
        HourIndexCase{"ADayAfterAStopStartsAgainAtHourOne",
                      {{S::Play},
                       {S::Run, 25.0, 2},
                       {S::Stop, 0, 2},
                       {S::Run, 0.02, 3},
                       {S::Play, 0, 3},
                       {S::Run, 9.98, 3},
                       {S::Run, 0.04, 4}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnergyBalance, OneFrameAcrossSeveralHoursStepsOnce) {
  Load();
  Day().Play();
  // A single long frame jumps from hour 0 to hour 3. The hours in between are not made up for, so
  // there is one step instead of three.
  Frame(Micros(35.0));
  EXPECT_EQ(Day().time(), 35.0);
  EXPECT_EQ(Steps(), 1u);
  Frame();
  EXPECT_EQ(Steps(), 1u);
}

// --- production by day part and panel count

struct ProductionCase {
  const char* name;
  // Pointers to the static day part flags, so a case can set none, one or several.
  std::vector<bool*> parts;
  std::array<int, 4> panels;  // north, east, west, south
  float produceSolar;
  // A value unlike the expected one shows whether the step computes production anew or leaves it
  // alone.
  float before;  // production before the step
  float after;
  const char* logLine;  // nullptr: no production line
};

void PrintTo(const ProductionCase& c, std::ostream* os) { *os << c.name; }

// In the morning an east panel counts in full, a north one at 0.2 and a south one at 0.33: one
// east, two north and two south panels at 1.0 give 1 + 0.4 + 0.66 = 2.06. In the afternoon west
// takes the place of east, and at midday south alone counts, in full.
class Production : public EnergyScene, public ::testing::WithParamInterface<ProductionCase> {};

TEST_P(Production, FollowsTheFirstDayPartSet) {
  const ProductionCase& c = GetParam();
  Load({.dayDuration = 24.0});
  // Sets the flags directly. Calling the day part methods would clear the part before, and the
  // cases with two parts at once could not be built.
  for (bool* part : c.parts) *part = true;
  EnergyManagement::ObjectList* sides[] = {&Em().modulesNorth, &Em().modulesEast, &Em().modulesWest,
                                           &Em().modulesSouth};
  int next = 0;
  for (size_t side = 0; side < 4; ++side) {
    // The index runs on across the sides, so no panel is listed on two of them.
    for (int n = 0; n < c.panels[side]; ++n) sides[side]->emplace_back(&Panel(next++));
  }
  Em().produceSolar = c.produceSolar;
  Em().production = c.before;

  Day().Play();
  engine_.Run(1.0, 20000);

  ASSERT_EQ(Steps(), 1u);
  EXPECT_EQ(Em().production, c.after);
  // Joins both kinds of production line, so that a case proves its own line appeared and the other
  // kind did not.
  std::vector<std::string> lines = LinesStartingWith("PRODUCTION ");
  for (const auto& l : LinesStartingWith("No current power production")) lines.push_back(l);
  if (c.logLine == nullptr) {
    EXPECT_THAT(lines, IsEmpty());
  } else {
    EXPECT_THAT(lines, ElementsAre(c.logLine));
  }
}

// Single precision in the given order: the afternoon sum is 1.0600001, not 1.06.
INSTANTIATE_TEST_SUITE_P(
    EnergyManagement, Production,
    ::testing::Values(
        ProductionCase{"Morning",
                       {&EnergyManagement::morning},
                       {2, 1, 0, 2},
                       1.0f,
                       0.0f,
                       2.06f,
                       "PRODUCTION MORNING = 2,06"},
        ProductionCase{
            "Midday", {&EnergyManagement::midday}, {2, 1, 0, 2}, 1.0f, 0.0f, 2.0f, "PRODUCTION MIDDAY = 2"},
        ProductionCase{"Afternoon",
                       {&EnergyManagement::afternoon},
                       {2, 1, 0, 2},
                       1.0f,
                       0.0f,
                       1.0600001f,
                       "PRODUCTION AFTERNOON = 1,0600001"},
        ProductionCase{"AfternoonWithWest",
                       {&EnergyManagement::afternoon},
                       {0, 3, 2, 0},
                       1.5f,
                       0.0f,
                       3.0f,
                       "PRODUCTION AFTERNOON = 3"},
        ProductionCase{"MorningWinsOverMidday",
                       {&EnergyManagement::morning, &EnergyManagement::midday},
                       {2, 1, 0, 2},
                       1.0f,
                       0.0f,
                       2.06f,
                       "PRODUCTION MORNING = 2,06"},
        ProductionCase{"MiddayWinsOverAfternoon",
                       {&EnergyManagement::midday, &EnergyManagement::afternoon},
                       {2, 1, 0, 2},
                       1.0f,
                       0.0f,
                       2.0f,
                       "PRODUCTION MIDDAY = 2"},
        ProductionCase{"MorningWithoutPanels",
                       {&EnergyManagement::morning},
                       {0, 0, 0, 0},
                       1.0f,
                       3.0f,
                       0.0f,
                       "PRODUCTION MORNING = 0"},
        ProductionCase{"EarlyMorningKeepsTheProduction",
                       {&EnergyManagement::earlyMorning},
                       {2, 1, 0, 2},
                       1.0f,
                       4.0f,
                       4.0f,
                       "No current power production"},
        ProductionCase{"NightKeepsTheProduction",
                       {&EnergyManagement::night},
                       {2, 1, 0, 2},
                       1.0f,
                       4.0f,
                       4.0f,
                       "No current power production"},
        ProductionCase{"NoDayPartDoesNothing", {}, {2, 1, 0, 2}, 1.0f, 4.0f, 4.0f, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// --- battery, car and grid

struct BalanceCase {
  const char* name;
  bool batteryActive;
  bool infrastructure;
  float capacity;
  float chargeBefore;
  float carBefore;
  float production;  // no day part is set, so the step keeps it
  float load;        // the television's
  // Charge after the step. It still includes the surplus given to the car, which is taken off an
  // hour later.
  float charge;
  bool overflow;
  float car;
};

void PrintTo(const BalanceCase& c, std::ostream* os) { *os << c.name; }

class Balance : public EnergyScene, public ::testing::WithParamInterface<BalanceCase> {};

// Makes one hourly step from a given state. The order inside the step can be seen in the last
// case: 8 + 5 - 1 = 12 is charged first, then the 2 above the capacity of 10 go to the car,
// although the charge began below it.
TEST_P(Balance, OneHourlyStep) {
  const BalanceCase& c = GetParam();
  Load({.dayDuration = 24.0});
  StoryFlags::chargeBatteryActive = c.batteryActive;
  StoryFlags::loadingInfrastructureInstalled = c.infrastructure;
  Em().batteryCapacity = c.capacity;
  Em().charge = c.chargeBefore;
  Em().chargeCar = c.carBefore;
  Em().production = c.production;
  Em().usageTV = c.load;
  // Puts the whole load on one device, so that usage after the step equals the case's load.
  Em().TVActive();

  Day().Play();
  engine_.Run(1.0, 20000);

  ASSERT_EQ(Steps(), 1u);
  EXPECT_EQ(Em().usage, c.load);
  EXPECT_EQ(Em().charge, c.charge);
  EXPECT_EQ(Em().chargeOverflow, c.overflow);
  EXPECT_EQ(Em().chargeCar, c.car);
  // A changed car value must come with one log line, and an unchanged one with none.
  const bool charged = c.car != c.carBefore;
  EXPECT_EQ(LinesStartingWith("Car Charge: ").size(), charged ? 1u : 0u);
}

// The neighbours of each limit are covered: a charge equal to the capacity is no overflow, and a
// car at exactly 10 still takes the surplus while one at 10.5 does not. A shortfall ends at 0, as
// in 0.5 - 2 = -1.5, and is not owed to the next hour.
INSTANTIATE_TEST_SUITE_P(
    EnergyManagement, Balance,
    ::testing::Values(
        BalanceCase{"AShortfallIsNotCarriedOver", true, false, 5, 0.5f, 0, 0, 2, 0, false, 0},
        BalanceCase{"AnInactiveBatteryKeepsItsCharge", false, false, 5, 0.5f, 0, 3, 1, 0.5f, false, 0},
        BalanceCase{"ANegativeChargeIsClampedEvenWhenInactive", false, false, 5, -1, 0, 0, 0, 0, false, 0},
        BalanceCase{"ProductionMinusUsageIsCharged", true, false, 10, 1, 0, 3, 0.5f, 3.5f, false, 0},
        BalanceCase{"ChargeEqualToCapacityIsNoOverflow", true, true, 5, 5, 0, 0, 0, 5, false, 0},
        BalanceCase{"TheSurplusGoesToTheCar", true, true, 10, 12, 9.5f, 0, 0, 12, true, 11.5f},
        BalanceCase{"ACarAtExactlyTenStillCharges", true, true, 10, 12, 10, 0, 0, 12, true, 12},
        BalanceCase{"ACarAboveTenChargesNoMore", true, true, 10, 12, 10.5f, 0, 0, 12, true, 10.5f},
        BalanceCase{"NoCarWithoutTheChargingStation", true, false, 10, 12, 0, 0, 0, 12, true, 0},
        BalanceCase{"TheStepsOwnChargeMakesTheSurplus", true, true, 10, 8, 0, 5, 1, 12, true, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// The surplus of 2 enters the car in the first hour but appears as usage in the second, bringing
// the charge from 12 to 10. That equals the capacity, so there is no new surplus and the third
// hour uses nothing.
TEST_F(EnergyBalance, TheCarChargeIsBilledOneHourLater) {
  Load({.dayDuration = 24.0});
  StoryFlags::chargeBatteryActive = true;
  StoryFlags::loadingInfrastructureInstalled = true;
  Em().batteryCapacity = 10.0f;
  Em().charge = 12.0f;
  Em().chargeCar = 9.5f;
  Day().Play();

  engine_.Run(3.0, 20000);

  EXPECT_THAT(LinesStartingWith("PROD.: "),
              ElementsAre("PROD.: 0 USAGE: 0 CHARGE: 12", "PROD.: 0 USAGE: 2 CHARGE: 10",
                          "PROD.: 0 USAGE: 0 CHARGE: 10"));
  EXPECT_THAT(LinesStartingWith("OVERFLOW: "),
              ElementsAre("OVERFLOW: True", "OVERFLOW: False", "OVERFLOW: False"));
  EXPECT_THAT(LinesStartingWith("Car Charge: "), ElementsAre("Car Charge: 11,5"));
  EXPECT_EQ(Em().chargeCar, 11.5f);
}

struct GridCase {
  const char* name;
  bool batteryActive;
  float production, usage, charge;
  // The second flag cannot simply be called export, which is a C++ keyword.
  bool import, exportFlag;
};

void PrintTo(const GridCase& c, std::ostream* os) { *os << c.name; }

class Grid : public EnergyScene, public ::testing::WithParamInterface<GridCase> {};

// The flags follow the values in every frame, also while the day is stopped.
TEST_P(Grid, FlagsFollowTheValuesEveryFrame) {
  const GridCase& c = GetParam();
  Load();
  StoryFlags::chargeBatteryActive = c.batteryActive;
  Em().batteryCapacity = 10.0f;
  Em().production = c.production;
  Em().usage = c.usage;
  Em().charge = c.charge;
  Frame();
  // Proves that the flags came from the frame itself and not from an hourly step.
  EXPECT_EQ(Steps(), 0u);
  EXPECT_EQ(Em().outsideConnectionActiveIn, c.import);
  EXPECT_EQ(Em().outsideConnectionActiveOut, c.exportFlag);
}

// The flags are independent of each other and can both be set. In the last case production 3
// exceeds usage 2, so there is an export, while the active battery holds just 1 for a usage of 2,
// so there is an import too. A charge of 12 over a capacity of 10 exports without production.
INSTANTIATE_TEST_SUITE_P(
    EnergyManagement, Grid,
    ::testing::Values(GridCase{"InactiveBatteryImportsAndExportsAtOnce", false, 5, 1, 0, true, true},
                      GridCase{"ActiveBatteryCoversTheUsage", true, 0, 2, 3, false, false},
                      GridCase{"ActiveBatteryShortOfCharge", true, 0, 2, 1, true, false},
                      GridCase{"OverflowExports", true, 0, 2, 12, false, true},
                      GridCase{"EqualValuesSetNeitherFlag", false, 1, 1, 1, false, false},
                      GridCase{"InactiveBatteryUsageAboveProduction", false, 1, 2, 5, true, false},
                      GridCase{"ActiveBatteryImportAndExport", true, 3, 2, 1, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnergyBalance, TheLidOpensOnOverflowAndClosesThreeQuartersOfASecondAfterIt) {
  Load();
  engine::Animator& lid = *Em().chargeBatteryTop.Get();
  // Recording starts before the first overflow, so the list at the end holds the complete sequence
  // of calls.
  lid.recordCalls = true;
  Em().batteryCapacity = 5.0f;
  Em().charge = 5.0f;
  Frame();
  // A charge equal to the capacity is not an overflow, and the animator stays off until the first
  // opening.
  EXPECT_FALSE(lid.enabled());
  EXPECT_FALSE(Em().chargeOverflow);

  Em().charge = 5.5f;
  Frame();
  EXPECT_TRUE(lid.enabled());
  EXPECT_TRUE(lid.GetBool("Open?"));
  EXPECT_TRUE(Em().chargeOverflow);

  Em().charge = 5.0f;
  Frame();
  // The overflow flag falls at once; the delay applies to the lid alone.
  EXPECT_FALSE(Em().chargeOverflow);
  Frames(36);  // 0.72 s
  EXPECT_TRUE(lid.GetBool("Open?"));
  // The closing is due after 0.75 s, which is 37.5 frames. After 36 frames the lid is still open,
  // after 38 (0.76 s) it is closed, and these two checks frame that moment.
  Frames(2);
  EXPECT_FALSE(lid.GetBool("Open?"));
  EXPECT_TRUE(lid.enabled());
  EXPECT_THAT(lid.calls(), ElementsAre("SetBool Open? true", "SetBool Open? false"));
}

// Kept as designed: a close that began before a reopening still clears the flag.
TEST_F(EnergyBalance, AnEarlierCloseClearsTheFlagOfAReopenedLid) {
  Load();
  engine::Animator& lid = *Em().chargeBatteryTop.Get();
  lid.recordCalls = true;
  Em().batteryCapacity = 5.0f;
  Em().charge = 6.0f;
  Frame();
  Em().charge = 4.0f;
  // This frame sees the charge below the capacity and starts the delayed closing.
  Frame();
  Frames(10);
  Em().charge = 6.0f;
  // The overflow returns about 0.22 s into that delay, and the pending closing is not cancelled.
  Frame();
  EXPECT_TRUE(lid.GetBool("Open?"));
  // Goes past the 0.75 s of the first closing, which now clears the lid's flag although the
  // battery still overflows.
  Frames(40);
  EXPECT_FALSE(lid.GetBool("Open?"));
  EXPECT_TRUE(Em().chargeOverflow);
}

// --- panel registry, through real grab events

struct PlacementCase {
  const char* name;
  const char* anchor;
  // Points to a static flag, while the list below is a member of the instance; hence the two kinds
  // of pointer.
  bool* dayPart;
  EnergyManagement::ObjectList EnergyManagement::*side;
  bool particles;
};

void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }

class Registry : public EnergyScene, public ::testing::WithParamInterface<PlacementCase> {};

// The day part must be set before the panel is placed, because its particles are switched
// according to the part that is on at that moment.
TEST_P(Registry, APlacedPanelIsListedCountedAndEmitsWhenItsSideProduces) {
  const PlacementCase& c = GetParam();
  Load();
  *c.dayPart = true;
  Place(Panel(0), Anchor(c.anchor));

  const EnergyManagement::ObjectList& side = Em().*c.side;
  ASSERT_EQ(side.size(), 1u);
  EXPECT_EQ(side[0].Get(), &Panel(0));
  // The other three lists must stay empty, so that a panel filed under a second side is noticed.
  for (auto list : {&EnergyManagement::modulesNorth, &EnergyManagement::modulesEast,
                    &EnergyManagement::modulesWest, &EnergyManagement::modulesSouth}) {
    if (list != c.side) {
      EXPECT_THAT(Em().*list, IsEmpty());
    }
  }
  ASSERT_EQ(EnergyManagement::placedModulesTotal.size(), 1u);
  // The total list holds the panel's grabbable, whereas the list of a side holds the scene object.
  EXPECT_EQ(EnergyManagement::placedModulesTotal[0].Get(), Panel(0).Get<vr::Grabbable>());
  EXPECT_EQ(Em().placedModules, 1.0f);
  EXPECT_EQ(Particles(0).emitting, c.particles);
}

using EM = EnergyManagement;
// Side and day part have to match for particles: among these cases east emits in the morning,
// north and west in the afternoon and south at midday. The remaining pairs register the panel just
// the same but stay dark.
INSTANTIATE_TEST_SUITE_P(
    EnergyManagement, Registry,
    ::testing::Values(
        PlacementCase{"EastAtMidday", "SolarEast", &EM::midday, &EM::modulesEast, false},
        PlacementCase{"EastInTheMorning", "SolarEast", &EM::morning, &EM::modulesEast, true},
        PlacementCase{"NorthInTheAfternoon", "SolarNorth", &EM::afternoon, &EM::modulesNorth, true},
        PlacementCase{"NorthAtMidday", "SolarNorth", &EM::midday, &EM::modulesNorth, false},
        PlacementCase{"WestInTheAfternoon", "SolarWest", &EM::afternoon, &EM::modulesWest, true},
        PlacementCase{"WestInTheMorning", "SolarWest", &EM::morning, &EM::modulesWest, false},
        PlacementCase{"SouthAtMidday", "SolarSouth", &EM::midday, &EM::modulesSouth, true},
        PlacementCase{"SouthAtNight", "SolarSouth", &EM::night, &EM::modulesSouth, false},
        PlacementCase{"SouthInTheEarlyMorning", "SolarSouth", &EM::earlyMorning, &EM::modulesSouth, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnergyBalance, TakingAPanelOffUnlistsItAndStopsItsParticles) {
  Load();
  EnergyManagement::morning = true;
  Place(Panel(0), Anchor("SolarEast"));
  Place(Panel(1), Anchor("SolarSouth"));
  ASSERT_EQ(Em().placedModules, 2.0f);

  TakeOff(Panel(0));

  // The removal has to clear the side list, the total list and the count together and leave the
  // second panel as it was, particles included.
  EXPECT_THAT(Em().modulesEast, IsEmpty());
  ASSERT_EQ(Em().modulesSouth.size(), 1u);
  ASSERT_EQ(EnergyManagement::placedModulesTotal.size(), 1u);
  EXPECT_EQ(EnergyManagement::placedModulesTotal[0].Get(), Panel(1).Get<vr::Grabbable>());
  EXPECT_EQ(Em().placedModules, 1.0f);
  EXPECT_FALSE(Particles(0).emitting);
  EXPECT_TRUE(Particles(1).emitting);
}

TEST_F(EnergyBalance, TheChargingStationShowsTheCarTextsAndCountsNothing) {
  Handle<SceneObject> station;
  // The callback runs while the scene is loaded and fills the handle declared above, so the handle
  // has to exist before Load is called.
  Load({.extra = [&](engine::Scene& scene) {
    station = scenes::BuildGrabbable(
                  scene, {.name = "Station", .position = {-2.0f, 0.0f, 0.0f}, .placementTag = "Ladestation"})
                  .object;
  }});
  Place(*station, Anchor("Ladestation"));
  EXPECT_TRUE(engine_.scene().Find("CarKWHPanel")->activeSelf());
  EXPECT_TRUE(engine_.scene().Find("CarPercentPanel")->activeSelf());
  // Only roof panels enter the count and the lists; the station just shows the two car panels.
  EXPECT_EQ(Em().placedModules, 0.0f);
  EXPECT_THAT(EnergyManagement::placedModulesTotal, IsEmpty());

  TakeOff(*station);
  EXPECT_EQ(Em().placedModules, 0.0f);
  // Taking the station off does not hide the car panels again.
  EXPECT_TRUE(engine_.scene().Find("CarKWHPanel")->activeSelf());
}

// Kept as designed: the count goes down even for a panel that was never listed.
TEST_F(EnergyBalance, AnUnmatchedRemovalStillLowersTheCount) {
  Load();
  // The grab event passes unheard, so neither the lists nor the count know the panel. Listening
  // starts again before it is taken off, and the count goes from 0 to -1.
  Em().SetEnabled(false);  // not listening while the panel is placed
  Place(Panel(0), Anchor("SolarWest"));
  Em().SetEnabled(true);
  EXPECT_EQ(Em().placedModules, 0.0f);

  TakeOff(Panel(0));

  EXPECT_EQ(Em().placedModules, -1.0f);
  EXPECT_THAT(Em().modulesWest, IsEmpty());
}

TEST_F(EnergyBalance, APanelWithoutParticlesIsRegisteredWithAnErrorLine) {
  Load();
  // The first child carries the particle emitter. The frame after it lets the destruction take
  // effect before the panel is placed.
  engine_.scene().Destroy(*Panel(0).child(0));
  Frame();
  // Midday on the south side would start particles, so the missing emitter is really needed here.
  EnergyManagement::midday = true;
  Place(Panel(0), Anchor("SolarSouth"));

  EXPECT_EQ(Em().placedModules, 1.0f);
  EXPECT_EQ(Em().modulesSouth.size(), 1u);
  // The missing emitter costs an error line, but the panel is still listed and counted.
  EXPECT_THAT(Errors(), ElementsAre("EnergyManagement: panel 'Panel 0' has no particle emitter"));
}

// --- day parts, stop and reset

TEST_F(EnergyBalance, EachDayPartClearsOnlyThePartBeforeIt) {
  Load();
  Em().ResetSimulation();
  EXPECT_TRUE(EM::earlyMorning);
  Em().Morning();
  EXPECT_TRUE(EM::morning && !EM::earlyMorning);
  Em().Afternoon();  // out of order: midday was never set, morning stays
  EXPECT_TRUE(EM::morning && EM::afternoon && !EM::midday);
  Em().Midday();
  EXPECT_TRUE(EM::midday && !EM::morning && EM::afternoon);
  Em().Night();
  EXPECT_TRUE(EM::night && !EM::afternoon && EM::midday);
  Em().StopSimulation();
  EXPECT_FALSE(EM::night);
}

TEST_F(EnergyBalance, NightZeroesProductionAndLeavesTheEastParticles) {
  Load();
  EnergyManagement::morning = true;
  Place(Panel(0), Anchor("SolarEast"));
  Place(Panel(1), Anchor("SolarNorth"));
  Place(Panel(2), Anchor("SolarSouth"));
  Em().production = 3.0f;
  // Morning stays on as well; afternoon is added because a west panel placed in the morning would
  // not emit, and the check after Night would then prove nothing.
  EnergyManagement::afternoon = true;
  Place(Panel(3), Anchor("SolarWest"));

  Em().Night();

  EXPECT_EQ(Em().production, 0.0f);
  // Night stops the particles of north, south and west but does not touch the east side.
  EXPECT_TRUE(Particles(0).emitting);
  EXPECT_FALSE(Particles(1).emitting);
  EXPECT_FALSE(Particles(2).emitting);
  EXPECT_FALSE(Particles(3).emitting);
}

// As the start button runs them: the leftover display is shown and hidden in one frame.
TEST_F(EnergyBalance, StopThenResetLogsTheLeftoverAndHidesItAgain) {
  Load();
  Em().charge = 3.5f;
  // Fetched before the calls, so that the same object is checked after each of them.
  SceneObject& returned = *Em().returnedPower.Get();
  Em().StopSimulation();
  EXPECT_TRUE(returned.activeSelf());
  // Must come after StopSimulation: the reset sets the charge to 0, and the other order would log
  // a leftover of 0 instead of 3,5.
  Em().ResetSimulation();
  EXPECT_FALSE(returned.activeSelf());
  EXPECT_TRUE(engine_.log().Contains("Soviel ist uebrig: 3,5"));
  EXPECT_EQ(Em().charge, 0.0f);
}

TEST_F(EnergyBalance, ResetSwitchesEverythingOffAndKeepsThePanels) {
  Load();
  StoryFlags::chargeBatteryActive = true;
  StoryFlags::loadingInfrastructureInstalled = true;
  EnergyManagement::morning = true;
  Place(Panel(0), Anchor("SolarEast"));
  Place(Panel(1), Anchor("SolarSouth"));
  // Kept small so that the surplus comes early. Production is 1.5 + 0.495 = 1.995 and the load
  // 1.1, so the charge is 0.895 after one hour and 1.79 after two, which is over the capacity.
  Em().batteryCapacity = 1.0f;
  Em().TVActive();
  Em().LightActive(0);
  Em().LightActive(3);
  Day().Play();
  engine_.Run(30.0, 20000);  // three morning hours: the battery overflows, the car charges
  // These two checks make sure there is something to reset; without a charged car and an open lid
  // the zeros below would say little.
  ASSERT_GT(Em().chargeCar, 0.0f);
  ASSERT_TRUE(Em().chargeBatteryTop->GetBool("Open?"));
  // Switched on after the last step, so the reset also meets devices that have not yet reached the
  // usage.
  Em().OvenActive();
  Em().WasherActive();

  Em().ResetSimulation();

  EXPECT_EQ(Em().charge, 0.0f);
  EXPECT_EQ(Em().production, 0.0f);
  EXPECT_EQ(Em().usage, 0.0f);
  EXPECT_EQ(Em().chargeCar, 0.0f);
  EXPECT_FALSE(Em().chargeOverflow);
  EXPECT_FALSE(Em().tvActive || Em().ovenActive || Em().washerActive);
  EXPECT_FALSE(Em().lights[0].active || Em().lights[3].active);
  EXPECT_TRUE(EM::earlyMorning);
  EXPECT_FALSE(EM::morning || EM::midday || EM::afternoon || EM::night);
  EXPECT_EQ(Text("CarKWHText"), "0,0");
  EXPECT_EQ(Text("CarPercentText"), "0%");
  EXPECT_EQ(Text("ChargeText"), "0,0");
  EXPECT_EQ(BarHeight("ProductionBar"), 0.0f);
  EXPECT_EQ(BarHeight("UsageBar"), 0.0f);
  EXPECT_FALSE(Particles(0).emitting || Particles(1).emitting);
  EXPECT_EQ(RendererOf("TV").sharedMaterial(0), &Mat("ComponentIdle"));
  // Panels stay registered.
  EXPECT_EQ(Em().placedModules, 2.0f);
  // Day parts, values, loads and particles go back to the start, but the panels are still on the
  // roof and must go on counting.
  EXPECT_EQ(EnergyManagement::placedModulesTotal.size(), 2u);

  // The next frame closes the lid; the charge bar runs down to 0.
  Day().Stop();
  // 2 s cover the 0.75 s delay of the lid and the way of the charge bar down to 0.
  Frames(100);
  EXPECT_FALSE(Em().chargeBatteryTop->GetBool("Open?"));
  EXPECT_EQ(BarHeight("ChargeBar"), 0.0f);
  // The loads are gone from the next step.
  Day().Play();
  // One more hour shows that the loads were cleared inside as well, and not just in the displayed
  // values.
  engine_.Run(10.0, 20000);
  EXPECT_EQ(Em().usage, 0.0f);
}

// --- without displays

TEST_F(EnergyBalance, TheBalanceRunsOnPlainValuesWithoutDisplays) {
  Load({.displays = false});
  StoryFlags::chargeBatteryActive = true;
  StoryFlags::loadingInfrastructureInstalled = true;
  StoryFlags::solarPanelsConnected = true;
  Em().batteryCapacity = 1.0f;
  EnergyManagement::morning = true;
  Place(Panel(0), Anchor("SolarEast"));
  Place(Panel(1), Anchor("Ladestation"));
  Em().TVActive();
  // The usage of 0,5 below is the television alone, so this call adds no load in the scene without
  // displays.
  Em().LightActive(0);
  Day().Play();
  engine_.Run(30.0, 20000);
  Em().Night();
  Em().StopSimulation();
  Em().ResetSimulation();
  Frames(10);

  EXPECT_EQ(Steps(), 3u);
  EXPECT_THAT(LinesStartingWith("PROD.: "),
              ElementsAre("PROD.: 1,5 USAGE: 0,5 CHARGE: 1", "PROD.: 1,5 USAGE: 0,5 CHARGE: 2",
                          "PROD.: 1,5 USAGE: 1,5 CHARGE: 2"));
  EXPECT_THAT(LinesStartingWith("Car Charge: "), ElementsAre("Car Charge: 1", "Car Charge: 2"));
  // Each missing reference is reported once.
  const std::vector<std::string> errors = Errors();
  EXPECT_FALSE(errors.empty());
  std::vector<std::string> unique = errors;
  std::sort(unique.begin(), unique.end());
  // Sorting brings equal lines together and unique drops the repeats, so the size shrinks if an
  // error was reported twice.
  unique.erase(std::unique(unique.begin(), unique.end()), unique.end());
  EXPECT_EQ(unique.size(), errors.size());
  EXPECT_TRUE(engine_.log().Contains("EnergyManagement: productionText is not set"));
}

struct NoDayCase {
  const char* name;
  // Passed to Load, so that the timeline is spoilt before the first frame reads it.
  std::function<void(EnergyManagement&)> configure;
  const char* error;
};

void PrintTo(const NoDayCase& c, std::ostream* os) { *os << c.name; }

class NoDay : public EnergyScene, public ::testing::WithParamInterface<NoDayCase> {};

// Without a usable day timeline there is no hourly step, but the grid flags still follow every frame.
TEST_P(NoDay, OnlyTheFrameFollowUpRuns) {
  Load({}, GetParam().configure);
  Em().production = 2.0f;
  Em().usage = 1.0f;
  Frames(50);
  EXPECT_EQ(Steps(), 0u);
  // Production 2 and usage 1 with an empty battery set both flags, which shows that the work done
  // in each frame goes on.
  EXPECT_TRUE(Em().outsideConnectionActiveIn);
  EXPECT_TRUE(Em().outsideConnectionActiveOut);
  EXPECT_THAT(Errors(), ElementsAre(GetParam().error));
}

INSTANTIATE_TEST_SUITE_P(
    EnergyManagement, NoDay,
    ::testing::Values(NoDayCase{"Missing", [](EnergyManagement& em) { em.daytimeCircleTimeline.Reset(); },
                                "EnergyManagement: daytimeCircleTimeline is not set"},
                      NoDayCase{"ZeroDuration",
                                [](EnergyManagement& em) { em.daytimeCircleTimeline->duration = 0; },
                                "EnergyManagement: daytimeCircleTimeline.duration is not set"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace energy_test
