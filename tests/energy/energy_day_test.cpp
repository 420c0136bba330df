// A whole simulated day through the frame loop, the day timeline and its signals, with panels placed by the
// player, compared with an hour-by-hour model of the balance written out here in single precision.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "energy/energy_management.hpp"
#include "energy_scene.hpp"

namespace energy_test {
namespace {

using energy::StoryFlags;
using engine::Culture;

constexpr float kProduceSolar = 0.93f;
constexpr float kCapacity = 5.0f;
constexpr float kTV = 0.37f, kWasher = 1.13f, kOven = 2.09f, kLight = 0.27f;
// Must agree with the anchor table in the test below: 1 + 2 + 1 + 3 = 7 panels.
constexpr float kNorth = 1, kEast = 2, kWest = 1, kSouth = 3;  // panels per roof side

// The expected balance, one simulated hour at a time.
struct DayModel {
  bool earlyMorning = true, morning = false, midday = false, afternoon = false, night = false;
  float tv = 0, washer = 0, oven = 0, light = 0;
  bool lampOn[6] = {};
  float production = 0, usage = 0, charge = 0, car = 0, pole = 0;
  bool overflow = false;
  std::vector<std::string> log;

  // Recounts the lamps instead of adding and subtracting a load, so switching a lamp on twice
  // changes nothing and all lamps off gives exactly 0.
  void Lamp(int i, bool on) {
    lampOn[i] = on;
    light = static_cast<float>(std::count(std::begin(lampOn), std::end(lampOn), true)) * kLight;
  }

  // One hour in a fixed order: production, usage, charge, then the surplus for the car. The order
  // and the brackets in the sums matter because the results are compared with plain equality, and
  // float sums can differ in the last digit when regrouped.
  void Step() {
    if (morning) {
      const float south = (kProduceSolar * 0.33f) * kSouth;
      // The morning total is about 0.921 from the south, 1.86 from the east and 0.186 from the
      // north, together 2.967.
      production = south + (kProduceSolar * kEast + (kProduceSolar * 0.2f) * kNorth);
      log.push_back("PRODUCTION MORNING = " + Culture::Default(production));
    } else if (midday) {
      production = kProduceSolar * kSouth;
      log.push_back("PRODUCTION MIDDAY = " + Culture::Default(production));
    } else if (afternoon) {
      const float south = (kProduceSolar * 0.33f) * kSouth;
      production = south + ((kProduceSolar * 0.2f) * kNorth + kProduceSolar * kWest);
      log.push_back("PRODUCTION AFTERNOON = " + Culture::Default(production));
    } else {
      // Early morning and night leave production as it was; it is the night signal that sets it to
      // 0.
      log.push_back("No current power production");
    }
    // At this point pole still holds the surplus the car took an hour ago. It is billed, then
    // cleared, and may be set again below; clearing it at the end would lose the new surplus.
    usage = (((tv + washer) + oven) + light) + pole;
    pole = 0;
    charge = std::max(charge + (production - usage), 0.0f);
    overflow = charge > kCapacity;
    log.push_back("PROD.: " + Culture::Default(production) + " USAGE: " + Culture::Default(usage) +
                  " CHARGE: " + Culture::Default(charge));
    log.push_back(std::string("OVERFLOW: ") + Culture::Bool(overflow));
    // The limit is tested before charging, so the car can end above 10. At hour 13 it holds about
    // 7.59 and takes 2.42, which makes 10.01, and after that it takes nothing more.
    if (overflow && car <= 10.0f) {
      pole = charge - kCapacity;
      car = car + pole;
      log.push_back("Car Charge: " + Culture::Default(car));
    }
  }
};

// One event in two forms, for the real component and for the model, so that a single list drives
// both.
struct DaySignal {
  double at;  // seconds of the 240 s day
  std::function<void(EnergyManagement&)> operation;
  std::function<void(DayModel&)> model;
};

std::vector<DaySignal> Schedule() {
  using EM = EnergyManagement;
  // Captures by value, since the returned callables are used after this function has ended.
  auto op = [](void (EM::*operation)()) { return [=](EM& em) { (em.*operation)(); }; };
  auto lamp = [](double at, int i, bool on) {
    return DaySignal{at, [=](EM& em) { on ? em.LightActive(i) : em.LightInactive(i); },
                     [=](DayModel& m) { m.Lamp(i, on); }};
  };
  // The times must rise, because the model walks the list with one index and stops at the first
  // entry not yet due. None falls on a multiple of 10, where the hourly step happens, so it is
  // clear which hour first sees each change.
  return {
      lamp(15, 0, true),
      lamp(25, 1, true),
      {55, op(&EM::Morning), [](DayModel& m) { m.morning = true, m.earlyMorning = false; }},
      {62, op(&EM::TVActive), [](DayModel& m) { m.tv = kTV; }},
      lamp(65, 0, false),
      lamp(66, 1, false),
      lamp(72, 3, true),
      {75, op(&EM::WasherActive), [](DayModel& m) { m.washer = kWasher; }},
      lamp(95, 3, false),
      {105, op(&EM::Midday), [](DayModel& m) { m.midday = true, m.morning = false; }},
      {118, op(&EM::WasherInactive), [](DayModel& m) { m.washer = 0; }},
      {145, op(&EM::Afternoon), [](DayModel& m) { m.afternoon = true, m.midday = false; }},
      {165, op(&EM::OvenActive), [](DayModel& m) { m.oven = kOven; }},
      {185, op(&EM::OvenInactive), [](DayModel& m) { m.oven = 0; }},
      {195, op(&EM::Night), [](DayModel& m) { m.night = true, m.afternoon = false, m.production = 0; }},
      lamp(198, 0, true),
      lamp(199, 2, true),
      lamp(202, 1, true),
      {205, op(&EM::OvenActive), [](DayModel& m) { m.oven = kOven; }},
      {215, op(&EM::TVInactive), [](DayModel& m) { m.tv = 0; }},
      lamp(225, 2, false),
  };
}

class EnergyDay : public EnergyScene {
 protected:
  void SetUp() override {
    EnergyScene::SetUp();
    Load({.dayEnd = engine::TimelinePlayer::EndBehaviour::Stop}, [](EnergyManagement& em) {
      em.produceSolar = kProduceSolar;
      em.batteryCapacity = kCapacity;
      em.usageTV = kTV;
      em.usageWasher = kWasher;
      em.usageOven = kOven;
      em.usageLight = kLight;
    });
    for (const DaySignal& s : Schedule()) {
      // The operation is copied because s refers into a temporary list that is gone after the
      // loop, while the signals fire much later.
      Day().AddSignal(s.at, [this, operation = s.operation] { operation(Em()); });
    }
    StoryFlags::chargeBatteryActive = true;
    StoryFlags::loadingInfrastructureInstalled = true;
    StoryFlags::solarPanelsConnected = true;
  }

  std::vector<std::string> BalanceLog() {
    std::vector<std::string> out;
    for (const auto& l : engine_.log().lines()) {
      // The first prefix matches both the production and the balance lines. Lines keep their log
      // order, so the comparison covers the sequence as well as the texts.
      for (const char* prefix : {"PROD", "OVERFLOW: ", "Car Charge: ", "No current power production"}) {
        if (l.text.rfind(prefix, 0) == 0) {
          out.push_back(l.text);
          break;
        }
      }
    }
    return out;
  }
};

TEST_F(EnergyDay, AFullDayMatchesTheHourlyModel) {
  // The number picks among anchors of the same name. The last entry puts a panel on the charging
  // station, which does not count as a placed module, so eight placements give 7.
  const std::pair<const char*, int> anchors[] = {{"SolarNorth", 0}, {"SolarEast", 0},  {"SolarEast", 1},
                                                 {"SolarWest", 0},  {"SolarSouth", 0}, {"SolarSouth", 1},
                                                 {"SolarSouth", 2}, {"Ladestation", 0}};
  for (int i = 0; i < 8; ++i) Place(Panel(i), Anchor(anchors[i].first, anchors[i].second));
  ASSERT_EQ(Em().placedModules, 7.0f);
  Em().chargeBatteryTop->recordCalls = true;
  // As the start button runs it.
  Em().StopSimulation();
  Em().ResetSimulation();
  Day().Play();

  // Runs 5 s past the 240 s day, so that the step at its end has happened and the bars have had
  // time to settle.
  engine_.Run(245.0, 20000);

  // The model: signals fire mid-hour, steps at hours 1 to 23, then at hour 0 when the day stops at its end.
  DayModel model;
  std::vector<DaySignal> signals = Schedule();
  size_t next = 0;
  for (int step = 1; step <= 24; ++step) {
    while (next < signals.size() && signals[next].at < step * 10.0) signals[next++].model(model);
    model.Step();
  }
  // Compares hour by hour, so a wrong value in the middle of the day shows up even if the final
  // state happens to agree.
  EXPECT_EQ(BalanceLog(), model.log);
  EXPECT_EQ(Steps(), 24u);
  EXPECT_EQ(Day().state(), engine::TimelinePlayer::State::Paused);
  EXPECT_EQ(Day().time(), 0.0);

  EXPECT_EQ(Em().production, model.production);
  EXPECT_EQ(Em().usage, model.usage);
  // Both end at 0: the last hour begins with about 1.86 and uses 2.63, and the shortfall is cut
  // off.
  EXPECT_EQ(Em().charge, model.charge);
  EXPECT_EQ(Em().chargeCar, model.car);
  EXPECT_EQ(Em().chargeOverflow, model.overflow);
  EXPECT_EQ(Em().chargeBatteryTop->GetBool("Open?"), model.charge > kCapacity);
  EXPECT_EQ(Text("ChargeText"), Culture::F1(model.charge));
  EXPECT_EQ(Text("UsageText"), Culture::F1(model.usage));
  EXPECT_EQ(Text("CarKWHText"), "10,0");
  EXPECT_EQ(Text("CarPercentText"), "100%");
  EXPECT_EQ(BarHeight("ChargeBar"), model.charge * 2.1f);
  EXPECT_EQ(BarHeight("UsageBar"), model.usage * 3.2f);
  EXPECT_TRUE(engine_.log().Contains("Soviel ist uebrig: 0"));

  // The day had it all: the clamp at 0, the car charged past 10 with the one-hour delay, and the lid
  // opened and closed again.
  EXPECT_THAT(model.log, ::testing::Contains("PROD.: 0 USAGE: 0,54 CHARGE: 0"));
  EXPECT_GT(model.car, 10.0f);
  EXPECT_FALSE(model.overflow);
  // The charge first passes 5 at hour 7 (about 5.02) and first drops below it again at hour 22
  // (about 4.49). It stays above 5 in between, so one opening and one closing are expected.
  EXPECT_THAT(Em().chargeBatteryTop->calls(),
              ::testing::ElementsAre("SetBool Open? true", "SetBool Open? false"));
}

}  // namespace
}  // namespace energy_test
