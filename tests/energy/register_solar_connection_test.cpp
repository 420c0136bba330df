#include "energy/register_solar_connection.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "energy/energy_connection.hpp"
#include "energy/roof_sides.hpp"
#include "engine/expect_vec.hpp"
#include "engine/presentation.hpp"
#include "line_fixture.hpp"

namespace energy_test {
namespace {

using energy::EnergyManagement;
using energy::kRoofSides;
using energy::LineController;

// A panel connection line as the scene gives it: tagged with its roof side, under its place.
engine::SceneObject& AddConnectionLine(engine::Scene& scene, engine::Material& material,
                                       const std::string& tag, engine::SceneObject* place) {
  engine::LineRenderer& line = AddLine(scene, "Connection " + tag, material, place);
  line.points.resize(3);
  engine::SceneObject& o = line.object();
  o.SetTag(tag);
  o.Add<energy::RegisterSolarConnection>();
  o.Add<energy::EnergyConnection>();
  return o;
}

void SetDayParts(bool morning, bool midday, bool afternoon) {
  EnergyManagement::morning = morning;
  EnergyManagement::midday = midday;
  EnergyManagement::afternoon = afternoon;
}

// --- the first colour and the side list, when the line is enabled

struct FirstColourCase {
  const char* name;
  const char* tag;
  bool morning, midday, afternoon;
  int side;  // index in kRoofSides, or -1: not registered
  char color;
};

void PrintTo(const FirstColourCase& c, std::ostream* os) { *os << c.name; }

class FirstColour : public LineScene, public ::testing::WithParamInterface<FirstColourCase> {};

TEST_P(FirstColour, FollowsTheDayPartWithoutTestingProduction) {
  const FirstColourCase& c = GetParam();
  SetDayParts(c.morning, c.midday, c.afternoon);
  LoadHouse([&](engine::Scene& scene) { AddConnectionLine(scene, lineMaterial, c.tag, nullptr); });
  engine::LineRenderer& line = Line(std::string("Connection ") + c.tag);
  EXPECT_EQ(ColorLetter(ColorOf(line)), c.color);
  for (size_t side = 0; side < kRoofSides.size(); ++side) {
    const auto& list = LineController::ActiveSolarConnections(side);
    EXPECT_EQ(list.size(), static_cast<int>(side) == c.side ? 1u : 0u) << kRoofSides[side].tag;
  }
}

INSTANTIATE_TEST_SUITE_P(
    RegisterSolarConnection, FirstColour,
    ::testing::Values(FirstColourCase{"NorthInTheMorning", "SolarNorth", true, false, false, 0, 'G'},
                      FirstColourCase{"NorthAtMidday", "SolarNorth", false, true, false, 0, 'W'},
                      FirstColourCase{"EastInTheAfternoon", "SolarEast", false, false, true, 1, 'W'},
                      FirstColourCase{"WestInTheAfternoon", "SolarWest", false, false, true, 2, 'G'},
                      FirstColourCase{"SouthAtMidday", "SolarSouth", false, true, false, 3, 'G'},
                      FirstColourCase{"SouthAtNight", "SolarSouth", false, false, false, 3, 'W'},
                      FirstColourCase{"NoRoofSideTag", "Solar", true, true, true, -1, 'W'}),
    [](const auto& info) { return std::string(info.param.name); });

// --- registration through the occupancy of a roof anchor, and the three points

TEST_F(LineScene, APlacedPanelRegistersItsLineAndTakingItAwayUnregistersIt) {
  engine::Handle<vr::PlacementAnchor> anchor;
  engine::Handle<vr::Grabbable> panel;
  engine::Handle<engine::SceneObject> connection;
  LoadHouse([&](engine::Scene& scene) {
    anchor = &AddAnchor(scene, "SolarEast", {0.5f, 1.2f, 2.0f});
    connection = &AddConnectionLine(scene, lineMaterial, "SolarEast", &anchor->object());
    connection->SetActive(false);
    anchor->activateWhileOccupied.emplace_back(connection);
    panel = &AddComponent(scene, "Panel", {-1.0f, 1.0f, 1.0f});
  });
  EXPECT_TRUE(LineController::activeSolarConnectionsEast.empty());

  Carry(*panel, anchor->object().position());
  ASSERT_EQ(anchor->occupant(), panel.Get());
  EXPECT_THAT(
      LineController::activeSolarConnectionsEast,
      ::testing::ElementsAre(engine::Handle<engine::LineRenderer>(connection->Get<engine::LineRenderer>())));
  const auto& points = connection->Get<engine::LineRenderer>()->points;
  ASSERT_EQ(points.size(), 3u);
  testing_support::ExpectNear(points[0], {0.5f, 1.2f, 2.0f});
  testing_support::ExpectNear(points[1], {0.5f, 1.07f, 2.0f});
  testing_support::ExpectNear(points[2], {0.5f, 1.07f, 1.4255f});

  // Taken off and dropped away from every anchor.
  player.Grab(vr::HandSide::Right, *panel);
  Frames(1);
  player.SetHandPosition(vr::HandSide::Right, {-2.0f, 1.0f, -3.0f});
  Frames(1);
  player.LetGo(vr::HandSide::Right);
  Frames(1);
  EXPECT_FALSE(connection->activeSelf());
  EXPECT_TRUE(LineController::activeSolarConnectionsEast.empty());
}

TEST_F(LineScene, AConnectionLineFollowsItsPlaceAndGrowsAShortPointList) {
  engine::Handle<engine::SceneObject> place, connection;
  LoadHouse([&](engine::Scene& scene) {
    place = &scene.CreateObject("Place");
    place->SetLocalPosition({1.0f, 2.0f, 3.0f});
    connection = &AddConnectionLine(scene, lineMaterial, "SolarWest", place.Get());
    connection->Get<engine::LineRenderer>()->points.clear();
  });
  place->SetLocalPosition({-1.0f, 0.5f, 4.0f});
  Frames(1);
  const auto& points = connection->Get<engine::LineRenderer>()->points;
  ASSERT_EQ(points.size(), 3u);
  testing_support::ExpectNear(points[0], {-1.0f, 0.5f, 4.0f});
  testing_support::ExpectNear(points[2], {-1.0f, 1.07f, 1.4255f});
}

// --- the hourly colouring of the connection lines and panel particles

struct HourlyCase {
  const char* name;
  bool morning, midday, afternoon;
  float production;
  const char* lines;      // North East West South: G green, W white
  const char* particles;  // the same sides: 1 emitting, 0 not
};

void PrintTo(const HourlyCase& c, std::ostream* os) { *os << c.name; }

class HourlyColouring : public LineScene, public ::testing::WithParamInterface<HourlyCase> {
 protected:
  // One panel and one connection line per roof side.
  void LoadRoof() {
    LoadHouse([this](engine::Scene& scene) {
      for (size_t side = 0; side < kRoofSides.size(); ++side) {
        const std::string tag(kRoofSides[side].tag);
        engine::SceneObject& panel = scene.CreateObject("Panel " + tag);
        scene.CreateObject("Particles", &panel).Add<engine::ParticleEmitter>();
        Em().Modules(side).emplace_back(&panel);
        AddConnectionLine(scene, lineMaterial, tag, &panel);
      }
    });
  }
  std::string Lines() {
    std::string out;
    for (const auto& side : kRoofSides) out += ColorLetter(ColorOf("Connection " + std::string(side.tag)));
    return out;
  }
  std::string Particles() {
    std::string out;
    for (const auto& side : kRoofSides) {
      engine::SceneObject* panel = engine.scene().Find("Panel " + std::string(side.tag));
      out += panel->FindChild("Particles")->Get<engine::ParticleEmitter>()->emitting ? '1' : '0';
    }
    return out;
  }
  void SetAllParticles(bool on) {
    for (size_t side = 0; side < kRoofSides.size(); ++side) Em().ActivateParticles(Em().Modules(side), on);
  }
};

TEST_P(HourlyColouring, GreensTheProducingSidesAndSwitchesTheirParticles) {
  const HourlyCase& c = GetParam();
  LoadRoof();
  for (bool particlesBefore : {false, true}) {
    SetAllParticles(particlesBefore);
    SetDayParts(c.morning, c.midday, c.afternoon);
    Em().production = c.production;
    lines_->SolarConnectionsColoring();
    EXPECT_EQ(Lines(), c.lines);
    EXPECT_EQ(Particles(), c.particles);
  }
}

INSTANTIATE_TEST_SUITE_P(
    LineController, HourlyColouring,
    ::testing::Values(HourlyCase{"Morning", true, false, false, 2.0f, "GGWG", "1101"},
                      HourlyCase{"Midday", false, true, false, 2.0f, "WWWG", "0001"},
                      HourlyCase{"Afternoon", false, false, true, 2.0f, "GWGG", "1011"},
                      HourlyCase{"MorningAndMiddayBothSet", true, true, false, 2.0f, "GGWG", "1101"},
                      HourlyCase{"MorningWithoutProduction", true, false, false, 0.0f, "WWWW", "0000"},
                      HourlyCase{"NoDayPart", false, false, false, 2.0f, "WWWW", "0000"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HourlyColouring, ASideWithoutARegisteredLineKeepsItsParticles) {
  LoadRoof();
  engine.scene().Find("Connection SolarEast")->SetActive(false);
  SetAllParticles(true);
  SetDayParts(false, true, false);
  Em().production = 2.0f;
  lines_->SolarConnectionsColoring();
  EXPECT_EQ(Particles(), "0101");
}

TEST_F(HourlyColouring, TheResetWhitensEveryLineAndLeavesTheParticles) {
  LoadRoof();
  SetDayParts(true, false, false);
  Em().production = 2.0f;
  lines_->SolarConnectionsColoring();
  ASSERT_EQ(Lines(), "GGWG");
  lines_->SolarConnectionsColorReset();
  EXPECT_EQ(Lines(), "WWWW");
  EXPECT_EQ(Particles(), "1101");
}

}  // namespace
}  // namespace energy_test
