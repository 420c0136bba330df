/*
 * Tests what the player sees of the energy balance: bars, texts, device and lamp materials, the
 * green colouring and the panel particles. A test loads a short day, sets values or calls switches
 * on the component, and then plays whole hours or single frames before reading the scene back. The
 * hourly step sends new values to the bars, and animations owned by the component move them over
 * the following frames. Timing is therefore part of many checks: a frame lasts 0.02 s, so 50
 * frames make one simulated hour here.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "energy/energy_management.hpp"
#include "energy_scene.hpp"

namespace energy_test {
namespace {

using energy::StoryFlags;
using ::testing::ElementsAre;

// Loads a house whose day is 24 s long, so that PlayHours(1) ends on the frame that makes the
// first hourly step.
class EnergyDisplays : public EnergyScene {
 protected:
  // A 24 s day (1 s per simulated hour) with the bars and devices of the house.
  void LoadDay(float transitionDuration = 1.0f) {
    Load({.dayDuration = 24.0, .transitionDuration = transitionDuration});
    Frame();  // start callbacks: bars set, renderers collected
  }
  void PlayHours(int hours) {
    Day().Play();
    engine_.Run(static_cast<double>(hours), 20000);
  }
  // Fills the south list directly and so bypasses the grab events; the panel count and the
  // particles are not touched.
  void PutSouthPanels(int count) {
    for (int i = 0; i < count; ++i) Em().modulesSouth.emplace_back(&Panel(i));
  }
};

// --- bars

TEST_F(EnergyDisplays, TheUsageBarGrowsFromZeroAndEndsAtExactlyItsNewHeight) {
  LoadDay(1.0f);
  Em().usageTV = 2.0f;
  Em().TVActive();
  PlayHours(1);
  ASSERT_EQ(Steps(), 1u);
  // The bar's target is 2.0 * 3.2 = 6.4, but the animation begins at height 0 within the step
  // itself.
  EXPECT_EQ(BarHeight("UsageBar"), 0.0f);  // the first call, inside the step

  float last = 0.0f;
  // The transition of 1 s covers 50 frames, so after 49 of them the bar must still be short of its
  // target, having grown in each one.
  for (int frame = 0; frame < 49; ++frame) {
    Frame();
    const float height = BarHeight("UsageBar");
    EXPECT_GT(height, last) << "frame " << frame;
    EXPECT_LT(height, 6.4f) << "frame " << frame;
    last = height;
  }
  // Two more frames leave room for rounding in the summed frame times. The end height is compared
  // exactly, so the animation has to finish on the target itself and not merely close to it.
  Frames(2);
  EXPECT_EQ(BarHeight("UsageBar"), 6.4f);
  // A finished animation must also be gone from the routines, or it would go on writing the bar.
  EXPECT_EQ(engine_.routines().CountOwnedBy(Em()), 0u);
}

TEST_F(EnergyDisplays, TheProductionTextShowsTheNewValueWhileTheBarStillGrows) {
  LoadDay(1.0f);
  Em().produceSolar = 1.0f;
  PutSouthPanels(2);
  Em().Midday();
  PlayHours(1);
  // Two south panels at 1.0 each give 2.0 at midday. The text has this value at once, while the
  // bar only starts on its way to 6.4.
  EXPECT_EQ(Text("ProductionText"), "2,0");
  EXPECT_EQ(BarHeight("ProductionBar"), 0.0f);
  Frames(10);
  EXPECT_EQ(Text("ProductionText"), "2,0");
  EXPECT_GT(BarHeight("ProductionBar"), 0.0f);
  EXPECT_LT(BarHeight("ProductionBar"), 6.4f);
}

TEST_F(EnergyDisplays, AnUpdateWithTheLastSentValueStartsNothing) {
  LoadDay(0.5f);
  Em().produceSolar = 1.0f;
  PutSouthPanels(2);
  Em().Midday();
  Em().usageTV = 2.0f;
  Em().TVActive();
  PlayHours(1);
  // The transition takes 0.5 s, or 25 frames, so both bars are at rest when they are changed by
  // hand below.
  Frames(30);
  // Height 7 and the odd text are markers: the second step has the same production and usage of
  // 2.0, so a bar or text that loses its marker was written again.
  engine_.scene().Find("ProductionBar")->SetLocalScale({0.9f, 7.0f, 0.9f});
  engine_.scene().Find("UsageBar")->SetLocalScale({0.9f, 7.0f, 0.9f});
  Em().productionText->text = "unchanged";

  engine_.Run(1.0, 20000);

  ASSERT_EQ(Steps(), 2u);
  EXPECT_EQ(BarHeight("ProductionBar"), 7.0f);
  EXPECT_EQ(BarHeight("UsageBar"), 7.0f);
  EXPECT_EQ(Text("ProductionText"), "unchanged");
  EXPECT_EQ(Text("UsageText"), "2,0");  // rewritten by every step
}

TEST_F(EnergyDisplays, AZeroDurationJumpsInTheStep) {
  LoadDay(0.0f);
  Em().usageTV = 2.0f;
  Em().TVActive();
  PlayHours(1);
  // No frame has passed since the step, so the height must have been set inside it, without a
  // routine.
  EXPECT_EQ(BarHeight("UsageBar"), 6.4f);
  EXPECT_EQ(engine_.routines().CountOwnedBy(Em()), 0u);
}

// Mended: an older animation of the same bar would overwrite the new one each frame.
TEST_F(EnergyDisplays, ANewBarAnimationStopsTheOneStillRunning) {
  // With 5 s per transition the first animation is far from done when the second step comes after
  // 1 s.
  LoadDay(5.0f);
  Em().usageTV = 2.0f;
  Em().TVActive();
  PlayHours(1);
  // Adds 1.2 to the television's 2.0, so the next target is 3.2 * 3.2 = 10.24.
  Em().WasherActive();  // 3.2 from the next step on
  engine_.Run(1.0, 20000);
  ASSERT_EQ(Steps(), 2u);
  // Stops further hourly steps, leaving just the bar animation to run.
  Day().Pause();

  float last = BarHeight("UsageBar");
  EXPECT_EQ(last, 6.4f);  // the new animation starts where the old one was sent
  // 260 frames are 5.2 s, slightly more than the transition. If two animations wrote the bar in
  // turn, the older one would pull it down again and the height would not keep rising.
  for (int frame = 0; frame < 260; ++frame) {
    Frame();
    EXPECT_GE(BarHeight("UsageBar"), last) << "frame " << frame;
    last = BarHeight("UsageBar");
  }
  EXPECT_FLOAT_EQ(BarHeight("UsageBar"), 10.24f);
}

// Mended: the reset sets the bars directly; animations still running must not finish at their old targets.
TEST_F(EnergyDisplays, AResetStopsTheRunningBarAnimations) {
  LoadDay(5.0f);
  StoryFlags::chargeBatteryActive = true;
  Em().produceSolar = 1.5f;
  PutSouthPanels(2);
  Em().Midday();
  Em().usageTV = 2.0f;
  Em().TVActive();
  PlayHours(1);
  // Two panels at 1.5 give 3.0, less the television's 2.0 leaves 1.0, so all three bars have a
  // target above 0.
  ASSERT_EQ(Em().charge, 1.0f);
  // Half a second into the 5 s transition, so the reset meets animations that are still moving.
  Frames(25);

  Em().ResetSimulation();
  // Going back from hour 1 to hour 0 counts as one more hourly step. By then the reset has cleared
  // loads and production, so that step also works with zeros.
  Day().Stop();
  // 8 s is longer than the transition, enough for a leftover animation to show itself by reaching
  // its old target.
  Frames(400);

  EXPECT_EQ(BarHeight("ProductionBar"), 0.0f);
  EXPECT_EQ(BarHeight("UsageBar"), 0.0f);
  EXPECT_EQ(BarHeight("ChargeBar"), 0.0f);
}

TEST_F(EnergyDisplays, FlatteningTheChargeBarStopsItsAnimation) {
  LoadDay(5.0f);
  StoryFlags::chargeBatteryActive = true;
  // No day part is set here, so the step keeps this value and the charge becomes 2.0.
  Em().production = 2.0f;
  PlayHours(1);
  Day().Pause();
  Frames(25);
  ASSERT_GT(BarHeight("ChargeBar"), 0.0f);

  Em().FlattenChargeBar();
  // 6 s, again longer than the 5 s transition that was cut short.
  Frames(300);

  EXPECT_EQ(BarHeight("ChargeBar"), 0.0f);
}

// --- texts

struct CarTextCase {
  const char* name;
  bool german;
  float carBefore;
  float surplus;  // charge above the capacity of 10
  const char* kwh;
  const char* percent;
  const char* chargeText;
};

void PrintTo(const CarTextCase& c, std::ostream* os) { *os << c.name; }

class CarTexts : public EnergyDisplays, public ::testing::WithParamInterface<CarTextCase> {};

// One step moves the surplus above 10 into the car, and the texts are read right after it. The car
// figures stop at 10 and 100%, while the charge text shows the full value, since the surplus
// leaves the battery an hour later. For example 9.5 + 2.0 makes 11.5 in the car, shown as 10,0,
// beside a charge of 12,0.
TEST_P(CarTexts, ShowTheCarChargeInTheCultureAndCapTheFigures) {
  const CarTextCase& c = GetParam();
  // Switched before loading, so that texts written during the start already use this culture.
  if (!c.german) engine::Culture::UseInvariant();
  LoadDay();
  StoryFlags::chargeBatteryActive = true;
  StoryFlags::loadingInfrastructureInstalled = true;
  Em().batteryCapacity = 10.0f;
  Em().charge = 10.0f + c.surplus;
  Em().chargeCar = c.carBefore;
  PlayHours(1);

  // Makes sure the car was charged exactly once; otherwise the texts would belong to another
  // state.
  ASSERT_EQ(LinesStartingWith("Car Charge: ").size(), 1u);
  EXPECT_EQ(Text("CarKWHText"), c.kwh);
  EXPECT_EQ(Text("CarPercentText"), c.percent);
  EXPECT_EQ(Text("ChargeText"), c.chargeText);

  Em().ResetSimulation();
  EXPECT_EQ(Text("CarKWHText"), c.german ? "0,0" : "0.0");
  EXPECT_EQ(Text("CarPercentText"), "0%");
  EXPECT_EQ(Text("ChargeText"), c.german ? "0,0" : "0.0");
}

// The first two cases lie on either side of the cap: 9.46 + 0.5 = 9.96 reaches 10,0 by rounding,
// 9.54 + 0.5 = 10.04 by the cap. The last one shows that the capped text keeps its comma even
// where the charge text has a point.
INSTANTIATE_TEST_SUITE_P(
    EnergyDisplays, CarTexts,
    ::testing::Values(CarTextCase{"RoundsUpToTen", true, 9.46f, 0.5f, "10,0", "100%", "10,5"},
                      CarTextCase{"JustAboveTenIsCapped", true, 9.54f, 0.5f, "10,0", "100%", "10,5"},
                      CarTextCase{"WellAboveTenIsCapped", true, 9.5f, 2.0f, "10,0", "100%", "12,0"},
                      CarTextCase{"Half", true, 4.5f, 0.5f, "5,0", "50%", "10,5"},
                      CarTextCase{"HalfInvariant", false, 4.5f, 0.5f, "5.0", "50%", "10.5"},
                      CarTextCase{"TheCapIsFixedInAnyCulture", false, 9.5f, 2.0f, "10,0", "100%", "12.0"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- devices

struct DeviceCase {
  const char* name;
  void (EnergyManagement::*on)();
  void (EnergyManagement::*off)();
  bool EnergyManagement::*flag;
  std::vector<const char*> renderers;  // every renderer of the device, nested and inactive ones included
  // The test sets no usage of its own, so this is the load the device has in the loaded scene.
  float load;
};

void PrintTo(const DeviceCase& c, std::ostream* os) { *os << c.name; }

class Devices : public EnergyDisplays, public ::testing::WithParamInterface<DeviceCase> {};

// Flag and material change inside the call, but the usage follows with the next hourly step, so an
// hour is played after each switch.
TEST_P(Devices, SwitchFlagLoadAndMaterials) {
  const DeviceCase& c = GetParam();
  LoadDay();
  (Em().*c.on)();
  EXPECT_TRUE(Em().*c.flag);
  for (const char* r : c.renderers) EXPECT_EQ(RendererOf(r).sharedMaterial(0), &Mat("ComponentActive")) << r;
  PlayHours(1);
  EXPECT_EQ(Em().usage, c.load);

  (Em().*c.off)();
  EXPECT_FALSE(Em().*c.flag);
  for (const char* r : c.renderers) EXPECT_EQ(RendererOf(r).sharedMaterial(0), &Mat("ComponentIdle")) << r;
  engine_.Run(1.0, 20000);
  EXPECT_EQ(Em().usage, 0.0f);
  // Switching replaces slot 0 alone; the television's second material must survive both switches.
  EXPECT_EQ(RendererOf("TV").sharedMaterial(1), &Mat("Screen"));
}

using EM = EnergyManagement;
INSTANTIATE_TEST_SUITE_P(
    EnergyDisplays, Devices,
    ::testing::Values(
        DeviceCase{
            "Television", &EM::TVActive, &EM::TVInactive, &EM::tvActive, {"TV", "TVFoot", "TVScreen"}, 0.5f},
        DeviceCase{"Oven", &EM::OvenActive, &EM::OvenInactive, &EM::ovenActive, {"Oven"}, 2.0f},
        DeviceCase{
            "Washer", &EM::WasherActive, &EM::WasherInactive, &EM::washerActive, {"WasherDrum"}, 1.2f}),
    [](const auto& info) { return std::string(info.param.name); });

// --- lamps

TEST_F(EnergyDisplays, ALampSwitchesItsLightBodyAndOwnGlass) {
  LoadDay();
  engine::Renderer& lamp = RendererOf("Lamp 2");
  Em().LightActive(2);

  EXPECT_TRUE(Em().lights[2].active);
  EXPECT_TRUE(engine_.scene().Find("Lamp 2")->child(0)->activeSelf());
  EXPECT_EQ(lamp.sharedMaterial(0), &Mat("ComponentActive"));
  // The glass must be the lamp's own copy. Writing the glow into the shared material would light
  // up the other lamps as well, which the checks on LampGlass and Lamp 1 rule out.
  ASSERT_NE(lamp.sharedMaterial(1), &Mat("LampGlass"));
  EXPECT_TRUE(lamp.sharedMaterial(1)->IsOrCopies(&Mat("LampGlass")));
  EXPECT_EQ(lamp.sharedMaterial(1)->GetColor("_EmissionColor"), glm::vec4(286.5f, 157.5f, 0.0f, 1.5f));
  EXPECT_FALSE(Mat("LampGlass").HasColor("_EmissionColor"));
  EXPECT_EQ(RendererOf("Lamp 1").sharedMaterial(1), &Mat("LampGlass"));

  Em().LightInactive(2);

  EXPECT_FALSE(Em().lights[2].active);
  EXPECT_FALSE(engine_.scene().Find("Lamp 2")->child(0)->activeSelf());
  EXPECT_EQ(lamp.sharedMaterial(0), &Mat("LightIdle"));
  // Off turns the glow of the copy to black; the colour entry itself stays.
  EXPECT_EQ(lamp.sharedMaterial(1)->GetColor("_EmissionColor"), glm::vec4(0.0f));
}

struct LampOp {
  enum Kind { On, Off, SetUsage } kind;
  float value;  // lamp index, or the load per lamp
};

struct LampLoadCase {
  const char* name;
  std::vector<LampOp> ops;
  float load;
};

void PrintTo(const LampLoadCase& c, std::ostream* os) { *os << c.name; }

class LampLoad : public EnergyDisplays, public ::testing::WithParamInterface<LampLoadCase> {};

// The operations run back to back and a single step follows, so the load depends on the lamps that
// are on at the end and on the load per lamp at that moment.
TEST_P(LampLoad, FollowsTheLampStates) {
  LoadDay();
  for (const LampOp& op : GetParam().ops) {
    if (op.kind == LampOp::On) Em().LightActive(static_cast<int>(op.value));
    if (op.kind == LampOp::Off) Em().LightInactive(static_cast<int>(op.value));
    if (op.kind == LampOp::SetUsage) Em().usageLight = op.value;
  }
  PlayHours(1);
  EXPECT_EQ(Em().usage, GetParam().load);
}

using L = LampOp;
INSTANTIATE_TEST_SUITE_P(
    EnergyDisplays, LampLoad,
    ::testing::Values(
        // Mended: the load is the count of lamps on times the load per lamp, so a lamp that is already on
        // or off leaves it alone, and all lamps off is exactly 0 whatever the load per lamp.
        LampLoadCase{"OnTwiceThenOffIsOff", {{L::On, 2}, {L::On, 2}, {L::Off, 2}}, 0.0f},
        LampLoadCase{"TwoLampsOnAndOffAgainIsExactlyZero",
                     {{L::SetUsage, 0.27f}, {L::On, 0}, {L::On, 1}, {L::Off, 0}, {L::Off, 1}},
                     0.0f},
        LampLoadCase{"OneLampLeftOnIsExactlyOneLoad",
                     {{L::SetUsage, 0.27f}, {L::On, 0}, {L::On, 1}, {L::On, 2}, {L::Off, 0}, {L::Off, 2}},
                     0.27f},
        LampLoadCase{"OffTwiceTakesOneLoad", {{L::On, 0}, {L::On, 1}, {L::Off, 1}, {L::Off, 1}}, 0.3f},
        LampLoadCase{"OffWhileOffIsNothing", {{L::On, 0}, {L::Off, 3}}, 0.3f},
        LampLoadCase{"ThreeLampsAreThreeLoads", {{L::On, 0}, {L::On, 1}, {L::On, 2}}, 3.0f * 0.3f},
        LampLoadCase{"BelowATenthGoesToZero",
                     {{L::SetUsage, 0.05f}, {L::On, 0}, {L::SetUsage, 0.3f}, {L::Off, 0}},
                     0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// Production and charge are both 0 here, so even a tiny rounding rest in the load would exceed
// them and switch on the grid import.
TEST_F(EnergyDisplays, LampsSwitchedOnAndOffAgainLeaveNoGridImportWithAnEmptyBattery) {
  LoadDay();
  Em().usageLight = 0.27f;
  for (int i : {0, 1, 2}) Em().LightActive(i);
  for (int i : {0, 1, 2}) Em().LightInactive(i);
  PlayHours(1);
  EXPECT_EQ(Em().usage, 0.0f);
  EXPECT_FALSE(Em().outsideConnectionActiveIn);
}

// Valid indices are 0 to 5. One index just past each end must leave the load at 0 and the hourly
// step working.
TEST_F(EnergyDisplays, ALampIndexOutOfRangeOnlyWritesAnErrorLine) {
  LoadDay();
  Em().LightActive(6);
  Em().LightInactive(-1);
  PlayHours(1);
  EXPECT_EQ(Em().usage, 0.0f);
  EXPECT_THAT(Errors(), ElementsAre("EnergyManagement: LightActive for lamp 6, but there are 6",
                                    "EnergyManagement: LightInactive for lamp -1, but there are 6"));
}

// The lamp's state and light still switch, while the one material is left as it is.
TEST_F(EnergyDisplays, ALampWithOneMaterialSwitchesWithAnErrorLine) {
  LoadDay();
  RendererOf("Lamp 0").SetSharedMaterials({&Mat("LightIdle")});
  Em().LightActive(0);
  EXPECT_TRUE(Em().lights[0].active);
  EXPECT_TRUE(engine_.scene().Find("Lamp 0")->child(0)->activeSelf());
  EXPECT_EQ(RendererOf("Lamp 0").sharedMaterial(0), &Mat("LightIdle"));
  EXPECT_THAT(Errors(), ElementsAre("EnergyManagement: lamp 'Lamp 0' needs a renderer with two materials"));
}

// Five switches in a row hit the empty slot, yet one error line is expected. The body in slot 0
// follows each switch regardless.
TEST_F(EnergyDisplays, ALampWithAnEmptyGlassSlotSwitchesItsBodyAndReportsTheSlotOnce) {
  LoadDay();
  RendererOf("Lamp 0").SetSharedMaterials({&Mat("LightIdle"), nullptr});
  for (int i = 0; i < 2; ++i) {
    Em().LightActive(0);
    Em().LightInactive(0);
  }
  Em().LightActive(0);
  EXPECT_EQ(RendererOf("Lamp 0").sharedMaterial(0), &Mat("ComponentActive"));
  EXPECT_EQ(RendererOf("Lamp 0").sharedMaterial(1), nullptr);
  EXPECT_THAT(Errors(), ElementsAre("EnergyManagement: lights 'Lamp 0' has no material in slot 1"));
}

// --- green supply

struct GreenCase {
  const char* name;
  bool connected;
  float production, usage, charge;
  bool green;
};

void PrintTo(const GreenCase& c, std::ostream* os) { *os << c.name; }

class GreenSupply : public EnergyDisplays, public ::testing::WithParamInterface<GreenCase> {};

// Green needs connected panels and either production or charge strictly above usage. The day is
// not playing, so no hourly step overwrites the values set here, and one frame is enough for the
// new colour.
TEST_P(GreenSupply, RecoloursTheLoadsThatAreOn) {
  const GreenCase& c = GetParam();
  LoadDay();
  Em().TVActive();
  Em().LightActive(1);
  StoryFlags::solarPanelsConnected = c.connected;
  Em().production = c.production;
  Em().usage = c.usage;
  Em().charge = c.charge;
  // Far above the charges used here, so that an overflow plays no part.
  Em().batteryCapacity = 100.0f;
  Frame();

  engine::Material* expected = c.green ? &Mat("ComponentGreenEnergy") : &Mat("ComponentActive");
  for (const char* r : {"TV", "TVFoot", "TVScreen", "Lamp 1"})
    EXPECT_EQ(RendererOf(r).sharedMaterial(0), expected) << r;
  // Loads that are off keep their idle material even when the supply is green.
  EXPECT_EQ(RendererOf("Oven").sharedMaterial(0), &Mat("ComponentIdle"));
  EXPECT_EQ(RendererOf("Lamp 0").sharedMaterial(0), &Mat("LightIdle"));
}

INSTANTIATE_TEST_SUITE_P(EnergyDisplays, GreenSupply,
                         ::testing::Values(GreenCase{"EqualValuesAreNotGreen", true, 3, 3, 3, false},
                                           GreenCase{"ProductionAboveUsage", true, 3.1f, 3, 3, true},
                                           GreenCase{"ChargeAboveUsage", true, 0, 3, 3.1f, true},
                                           GreenCase{"NotWithoutConnectedPanels", false, 5, 1, 5, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- particles

TEST_F(EnergyDisplays, ActivatingParticlesSkipsADestroyedPanel) {
  LoadDay();
  const EnergyManagement::ObjectList panels = {&Panel(0), &Panel(1), &Panel(2)};
  engine_.scene().Destroy(Panel(1));
  // Destruction takes effect at the end of the frame; without this frame the list would still hold
  // a living panel.
  Frame();

  Em().ActivateParticles(panels, true);

  EXPECT_TRUE(Particles(0).emitting);
  EXPECT_TRUE(Particles(2).emitting);
  EXPECT_TRUE(Errors().empty());
}

}  // namespace
}  // namespace energy_test
