/*
 * Exercises the solar connection lines from a panel's placement to their colour. Enabling a
 * connection gives its line a first colour and enters it in the static list of its roof side;
 * SolarConnectionsColoring later recolours the listed lines from the day part and the production
 * and switches the panels' particles. The tests load the house first, then set the static day-part
 * flags, and read results back as short strings or letters in the order of kRoofSides.
 */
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
using testing_support::ExpectNear;

// The flags are static and independent of one another: the cases here set none, one, two or all
// three at once.
void SetDayParts(bool morning, bool midday, bool afternoon) {
  EnergyManagement::morning = morning;
  EnergyManagement::midday = midday;
  EnergyManagement::afternoon = afternoon;
}

// `index` counts the anchors within one side from 0, so ("SolarEast", 1) gives "House/Roof/Anchor
// SolarEast 1/Connection", the line of the second east anchor.
std::string ConnectionOf(std::string_view tag, int index = 0) {
  return "House/Roof/Anchor " + std::string(tag) + " " + std::to_string(index) + "/Connection";
}

// --- the first colour and the side list, when the line is enabled

struct FirstColourCase {
  const char* name;
  const char* tag;
  bool morning, midday, afternoon;
  int side;  // index in kRoofSides, or -1: not registered
  char color;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failures
// instead of the bytes of the struct.
void PrintTo(const FirstColourCase& c, std::ostream* os) { *os << c.name; }

class FirstColour : public LineScene, public ::testing::WithParamInterface<FirstColourCase> {};

TEST_P(FirstColour, FollowsTheDayPartWithoutTestingProduction) {
  const FirstColourCase& c = GetParam();
  LoadHouse();
  SetDayParts(c.morning, c.midday, c.afternoon);
  engine::SceneObject& connection = *lines.connections[0];
  // The colour is read straight after SetActive, with no frame in between, so the tag and the day
  // part must both be in place before the line is enabled.
  connection.SetTag(c.tag);
  connection.SetActive(true);
  EXPECT_EQ(ColorLetter(ColorOf(*connection.Get<engine::LineRenderer>())), c.color);
  // All four lists are checked, so a line entered under a second side fails too. With side -1 no
  // index matches, and every list has to be empty.
  for (size_t side = 0; side < kRoofSides.size(); ++side) {
    const auto& list = LineController::ActiveSolarConnections(side);
    EXPECT_EQ(list.size(), static_cast<int>(side) == c.side ? 1u : 0u) << kRoofSides[side].tag;
  }
}

// A side that yields nothing at this hour is still registered, only white: north at midday has
// factor 0, yet its list holds the line. Without a roof side tag the line stays white even with
// all three day parts set.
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
  engine::Handle<vr::Grabbable> panel;
  LoadHouse([&](engine::Scene& scene) {
    panel = &AddComponent(scene, "Panel", {-1.0f, 1.0f, 1.0f});
    panel->placementTag = scenes::story::kSolarPanelTag;
  });
  engine::SceneObject& anchor = *engine.scene().FindPath("House/Roof/Anchor SolarEast 1");
  engine::SceneObject& connection = *engine.scene().FindPath(ConnectionOf("SolarEast", 1));
  EXPECT_FALSE(connection.activeSelf());
  EXPECT_TRUE(LineController::activeSolarConnectionsEast.empty());

  // Carry runs a frame after the grab, the move and the release, so the placement has taken effect
  // when it returns.
  Carry(*panel, anchor.position());
  ASSERT_EQ(panel->currentAnchor(), anchor.Get<vr::PlacementAnchor>());
  auto* line = connection.Get<engine::LineRenderer>();
  EXPECT_THAT(LineController::activeSolarConnectionsEast,
              ::testing::ElementsAre(engine::Handle<engine::LineRenderer>(line)));
  // The line runs from the anchor vertically to height 1.07, keeping x and z, then along z to
  // 1.4255, keeping x and height. Only the last z and the height are fixed; the rest comes from
  // the anchor.
  const glm::vec3 p = anchor.position();
  ASSERT_EQ(line->points.size(), 3u);
  ExpectNear(line->points[0], p);
  ExpectNear(line->points[1], {p.x, 1.07f, p.z});
  ExpectNear(line->points[2], {p.x, 1.07f, 1.4255f});

  // Taken off and dropped away from every anchor.
  Carry(*panel, {-2.0f, 1.0f, -3.0f});
  EXPECT_EQ(panel->currentAnchor(), nullptr);
  // Removal has to undo both halves of the placement: the connection object goes inactive and its
  // line leaves the static list.
  EXPECT_FALSE(connection.activeSelf());
  EXPECT_TRUE(LineController::activeSolarConnectionsEast.empty());
}

TEST_F(LineScene, AConnectionLineFollowsItsPlaceAndGrowsAShortPointList) {
  LoadHouse();
  engine::SceneObject& connection = *lines.connections[0];
  // With the list emptied, the component has to bring it to three points itself and cannot rely on
  // entries that are already there.
  connection.Get<engine::LineRenderer>()->points.clear();
  connection.SetActive(true);
  // The anchor moves after the line was enabled, so the expected points come out only if they are
  // worked out again in later frames. The end point takes the new x of -1 but keeps z at 1.4255,
  // although the anchor now stands at z 4.
  connection.parent()->SetPosition({-1.0f, 0.5f, 4.0f});
  Frames(2);
  const auto& points = connection.Get<engine::LineRenderer>()->points;
  ASSERT_EQ(points.size(), 3u);
  ExpectNear(points[0], {-1.0f, 0.5f, 4.0f});
  ExpectNear(points[2], {-1.0f, 1.07f, 1.4255f});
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
  // One panel on the first anchor of each roof side, placed by code (the balance does not listen: its
  // panel lists are filled here).
  void LoadRoof() {
    LoadHouse([this](engine::Scene& scene) {
      for (size_t side = 0; side < kRoofSides.size(); ++side)
        panels_.emplace_back(&AddComponent(scene, "Panel " + std::to_string(side), {}, true));
    });
    for (size_t side = 0; side < kRoofSides.size(); ++side) {
      // The roof anchors are listed three to a side in the order of kRoofSides, so side * 3 is the
      // first of each: west, side 2, starts at index 6.
      ASSERT_TRUE(rig.grabManager->PlaceOnAnchor(*panels_[side], *house.roofAnchors[side * 3]));
      Em().Modules(side).emplace_back(&panels_[side]->object());
    }
  }
  std::string Lines() {
    std::string out;
    for (const auto& side : kRoofSides) out += ColorLetter(ColorOf(ConnectionOf(side.tag)));
    return out;
  }
  std::string Particles() {
    std::string out;
    // LoadRoof adds one panel per side in side order, so digit i belongs to side i, as letter i
    // does in Lines().
    for (const auto& p : panels_)
      out += p->object().FindChild("Particles")->Get<engine::ParticleEmitter>()->emitting ? '1' : '0';
    return out;
  }
  void SetAllParticles(bool on) {
    for (size_t side = 0; side < kRoofSides.size(); ++side) Em().ActivateParticles(Em().Modules(side), on);
  }

  std::vector<engine::Handle<vr::Grabbable>> panels_;
};

TEST_P(HourlyColouring, GreensTheProducingSidesAndSwitchesTheirParticles) {
  const HourlyCase& c = GetParam();
  LoadRoof();
  // Each case starts once with all particles off and once with all on; a colouring that only
  // switched them on, or only off, would pass one round and fail the other.
  for (bool particlesBefore : {false, true}) {
    SetAllParticles(particlesBefore);
    SetDayParts(c.morning, c.midday, c.afternoon);
    // The disabled balance does not work this value out again, so it holds until the colouring
    // reads it.
    Em().production = c.production;
    Display().SolarConnectionsColoring();
    EXPECT_EQ(Lines(), c.lines);
    EXPECT_EQ(Particles(), c.particles);
  }
}

// A side turns green when the production is above zero and a set day part has a factor for it.
// Morning gives north 0.2, east 1 and south 0.33 but west 0, hence "GGWG"; adding midday brings in
// only south, which is green already. With no production even the morning leaves everything white
// and still.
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
  // Deactivating the connection takes the line out of the east list while the panel stays on its
  // anchor.
  engine.scene().FindPath(ConnectionOf("SolarEast"))->SetActive(false);
  SetAllParticles(true);
  SetDayParts(false, true, false);
  Em().production = 2.0f;
  Display().SolarConnectionsColoring();
  // At midday only south yields, so north and west are switched off. East yields nothing either,
  // but with its list empty its particles are not touched and stay on, which gives "0101".
  EXPECT_EQ(Particles(), "0101");
}

TEST_F(HourlyColouring, TheResetWhitensEveryLineAndLeavesTheParticles) {
  LoadRoof();
  SetDayParts(true, false, false);
  Em().production = 2.0f;
  Display().SolarConnectionsColoring();
  ASSERT_EQ(Lines(), "GGWG");
  Display().SolarConnectionsColorReset();
  EXPECT_EQ(Lines(), "WWWW");
  // These are still the digits the morning colouring left, so particles can go on emitting beside
  // white lines until the next colouring.
  EXPECT_EQ(Particles(), "1101");
}

}  // namespace
}  // namespace energy_test
