/*
 * Checks how the energy balance decides which lines of the house display are shown and in which
 * colour, and how placing components sets flags that belong to the whole process. Most tests load
 * the house, write values straight into the balance, step the engine and read back the line
 * objects' active state and the emission colour of their materials. The state table covers
 * combinations of supply, usage, devices and lamps. Other tests cover the per-line material
 * copies, error lines for missing references, and the locking of placed components. The
 * controller's flags are static, so a test reads and writes them without an instance, and the last
 * test checks which of them a run's reset clears.
 */
#include "energy/line_controller.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/process_wide.hpp"
#include "line_fixture.hpp"
#include "vr/grab_manager.hpp"

namespace energy_test {
namespace {

using energy::LineController;
using energy::StoryFlags;
using ::testing::ElementsAre;

// --- the fixed lines, one frame after the balance values are set

enum Device : std::uint8_t { kNone = 0, kTV = 1, kWasher = 2, kOven = 4 };

// One row of the state table: the inputs written into the balance and the flags, then the expected
// display as two strings. Both strings are positional, so a character has meaning only through its
// index in kShownOrder or kColorOrder.
struct LineStateCase {
  const char* name;
  bool inverter;
  float panels, production, usage, charge;
  bool overflow, import, exportFlag;
  std::uint8_t devices;
  // Indexes into the balance's lights that are switched on. An empty list also means that
  // isAnyActive is expected to be false.
  std::vector<int> lamps;
  // These two go into static flags, not into the balance: connected into
  // StoryFlags::solarPanelsConnected and pole into LineController::loadingPolePlaced.
  bool connected, pole;
  // Shown: mainLine solarSP spWR wrZRZ usageLoadingPole (1 shown, 0 hidden).
  const char* shown;
  // Colours (G green, W white, R red, L light red), spaces only for reading:
  // mainLine solarSP spWR wrZRZ grid | usageMain1 Main2 Side Main3 Main4 Main5 | lamp lines 0-6 |
  // usageTV usageOven usageWasher usageLoadingPole
  const char* colors;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the row's name in failure
// messages instead of the struct's raw bytes.
void PrintTo(const LineStateCase& c, std::ostream* os) { *os << c.name; }

// The order must match the digits of LineStateCase::shown: "00010" means that only the fourth
// entry, wrZRZ, is shown.
const char* const kShownOrder[] = {"mainLine", "solarSP", "spWR", "wrZRZ", "usageLoadingPole"};
std::string LinePath(const char* field) { return std::string("House/Lines/") + field; }
// The order must match the letters of LineStateCase::colors once the spaces are gone: groups of 5,
// 6, 7 and 4 letters for these 22 names. A name added or moved here shifts the meaning of every
// later letter in all rows.
const char* const kColorOrder[] = {"mainLine",
                                   "solarSP",
                                   "spWR",
                                   "wrZRZ",
                                   "outsideConnection",
                                   "usageMain1",
                                   "usageMain2",
                                   "usageSide",
                                   "usageMain3",
                                   "usageMain4",
                                   "usageMain5",
                                   "lightConnections 0",
                                   "lightConnections 1",
                                   "lightConnections 2",
                                   "lightConnections 3",
                                   "lightConnections 4",
                                   "lightConnections 5",
                                   "lightConnections 6",
                                   "usageTV",
                                   "usageOven",
                                   "usageWasher",
                                   "usageLoadingPole"};

// WithParamInterface adds only the parameter, because LineScene already brings the GoogleTest
// fixture base; TestWithParam would bring in a second one.
class LineStates : public LineScene, public ::testing::WithParamInterface<LineStateCase> {};

// Loads the house, overwrites the balance and the static flags, and lets a single frame turn them
// into lines. Two rows show the supply rule: production 5 against usage 2 with lamp 3 on gives
// green usage lines when the panels are connected, and red ones with the same numbers when they
// are not.
TEST_P(LineStates, ShowAndColourEveryLineFromTheBalance) {
  const LineStateCase& c = GetParam();
  LoadHouse();
  LineController::wechselrichterPlaced = c.inverter;
  LineController::loadingPolePlaced = c.pole;
  StoryFlags::solarPanelsConnected = c.connected;
  energy::EnergyManagement& em = Em();
  em.placedModules = c.panels;
  em.production = c.production;
  em.usage = c.usage;
  em.charge = c.charge;
  em.chargeOverflow = c.overflow;
  em.outsideConnectionActiveIn = c.import;
  em.outsideConnectionActiveOut = c.exportFlag;
  // Devices are single bits, so a row can combine them: kWasher | kOven is 6, which leaves the TV
  // off because 6 & 1 is 0.
  em.tvActive = (c.devices & kTV) != 0;
  em.washerActive = (c.devices & kWasher) != 0;
  em.ovenActive = (c.devices & kOven) != 0;
  for (int lamp : c.lamps) em.lights[static_cast<size_t>(lamp)].active = true;
  Frames(1);

  std::string shown;
  // Reads each object's own active flag and builds a string in table order, so a mismatch prints
  // all five states at once.
  for (const char* name : kShownOrder)
    shown += engine.scene().FindPath(LinePath(name))->activeSelf() ? '1' : '0';
  std::string colors;
  // Colours are read from hidden lines too. The row for lamp 4 expects "00000" as shown and still
  // a green main line.
  for (const char* name : kColorOrder) colors += ColorLetter(ColorOf(LinePath(name)));
  std::string expected = c.colors;
  // The table's spaces only group the letters; without this the 25-character string could never
  // equal the 22 letters collected above.
  std::erase(expected, ' ');
  EXPECT_EQ(shown, c.shown);
  EXPECT_EQ(colors, expected);
  // Only lamps count here: the rows with just the TV on expect false.
  EXPECT_EQ(LineController::isAnyActive, !c.lamps.empty());
  EXPECT_THAT(Errors(), ElementsAre());
}

// clang-format off
const LineStateCase kLineStates[] = {
    // name, inverter, panels, production, usage, charge, overflow, import, export, devices, lamps,
    // connected, charging station, shown, colours
    {"NothingPlaced", false, 0, 0, 0, 0, false, false, false, kNone, {}, false, false,
     "00000", "WWWWW WWWWWW WWWWWWW WWWW"},
    {"PanelsWithoutInverterShowOnlyTheMainLine", false, 3, 2, 0, 0, false, false, true, kNone, {}, false, false,
     "10000", "GGGGG WWWWWW WWWWWWW WWWW"},
    {"InverterWithoutPanelsShowsOnlyItsMeterLine", true, 0, 0, 0, 0, false, false, false, kNone, {}, false, false,
     "00010", "WWWWW WWWWWW WWWWWWW WWWW"},
    {"ChargeCoversUsageWithoutProduction", true, 2, 0, 1, 2, false, false, false, kNone, {}, false, false,
     "11110", "WWGGW WWWWWW WWWWWWW WWWW"},
    {"ExportAloneKeepsTheInverterLinesGreen", true, 2, 0, 0, 0, false, false, true, kNone, {}, false, false,
     "11110", "WWGGG WWWWWW WWWWWWW WWWW"},
    {"ImportAndExportBothSetShowTheGridRed", true, 2, 0, 3, 0, false, true, true, kTV, {}, false, false,
     "11110", "WWGGR RRRWRR WWWWWWW RWWW"},
    {"LampThreeWithGreenSupply", true, 5, 5, 2, 0, false, false, true, kNone, {3}, true, false,
     "11110", "GGGGG GGGWGG WWWGWWG WWWW"},
    {"LampThreeWithoutConnectedPanels", true, 5, 5, 2, 0, false, false, true, kNone, {3}, false, false,
     "11110", "GGGGG RRRWRR WWWLWWL WWWW"},
    {"EqualSupplyIsNoGreenSupply", true, 5, 2, 2, 2, false, false, false, kTV, {}, true, false,
     "11110", "GGGGW RRRWRR WWWWWWW RWWW"},
    {"OverflowWithoutTheStationColoursOnlyItsLine", true, 5, 0, 0, 6, true, false, true, kNone, {}, true, false,
     "11110", "WWGGG WWWWWW WWWWWWW WWWG"},
    {"OverflowWithTheStationFeedsTheMainLine", true, 5, 0, 0, 6, true, false, true, kNone, {}, true, true,
     "11111", "WWGGG GWWWWW WWWWWWW WWWG"},
    {"WasherAndOven", false, 0, 0, 3, 0, false, true, false, kWasher | kOven, {}, false, true,
     "00001", "WWWWR RRRRWW WWWWWWW WRRW"},
    {"LampTwoFeedsOnlyTheMainLinesAndItsOwn", false, 0, 0, 1, 0, false, true, false, kNone, {2}, false, false,
     "00000", "WWWWR RRWWWW WWLWWWW WWWW"},
    {"LampsZeroAndFive", false, 0, 0, 1, 0, false, true, false, kNone, {0, 5}, false, false,
     "00000", "WWWWR RRRRRW LWWWWLW WWWW"},
    {"LampFourSharesTheLampLineOfThree", false, 0, 3, 1, 0, false, false, true, kNone, {4}, true, false,
     "00000", "GGGGG GGGWGG WWWWGWG WWWW"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(LineController, LineStates, ::testing::ValuesIn(kLineStates),
                         [](const auto& info) { return std::string(info.param.name); });

// Colouring has to go to a copy per line. If the lines wrote to the shared FlowLine material, a
// green main line would turn the grid line green as well, so the shared one must stay without an
// emission colour.
TEST_F(LineScene, EveryLineIsColouredOnItsOwnMaterialCopy) {
  LoadHouse();
  Em().production = 1.0f;
  Frames(1);
  engine::Material* shared = engine.scene().FindMaterial("FlowLine");
  ASSERT_NE(shared, nullptr);
  EXPECT_FALSE(shared->HasColor("_EmissionColor"));
  engine::Material* main = Line("House/Lines/mainLine").sharedMaterial(0);
  engine::Material* grid = Line("House/Lines/outsideConnection").sharedMaterial(0);
  ASSERT_NE(main, shared);
  EXPECT_TRUE(main->IsOrCopies(shared));
  EXPECT_NE(main, grid);
  EXPECT_EQ(ColorLetter(main->GetColor("_EmissionColor")), 'G');
  EXPECT_EQ(ColorLetter(grid->GetColor("_EmissionColor")), 'W');
}

// A line keeps its colour without being set again every frame, but a colour changed by someone else, or a
// new material in the line's slot, is coloured again in the next frame.
TEST_F(LineScene, ALineIsColouredAgainWhenItsCopyChangedOrWasReplaced) {
  LoadHouse();
  Em().production = 1.0f;
  Frames(1);
  engine::LineRenderer& main = Line("House/Lines/mainLine");
  engine::Material* copy = main.sharedMaterial(0);
  ASSERT_NE(copy, nullptr);
  // The stamp serves as a write detector: if it is the same after three more frames, the material
  // was not written to, which a comparison of colours could not show.
  const std::uint64_t kept = copy->stamp();
  Frames(3);
  EXPECT_EQ(copy->stamp(), kept);  // unchanged colour, not set again

  copy->SetColor("_EmissionColor", glm::vec4(0.0f, 0.0f, 1.0f, 1.0f));
  Frames(1);
  EXPECT_EQ(ColorLetter(ColorOf(main)), 'G');
  copy->SetFloat("_Glow", 2.0f);  // another property: the colour is set again too
  Frames(1);
  EXPECT_EQ(ColorLetter(ColorOf(main)), 'G');

  // This material lives on the stack, while the engine and its renderer outlive the test body. The
  // slot is therefore emptied at the end, before the material is destroyed.
  engine::Material other("Other");
  main.SetMaterial(&other);
  Frames(1);
  ASSERT_TRUE(main.sharedMaterial(0)->IsOrCopies(&other));  // its copy may take the freed one's address
  EXPECT_EQ(ColorLetter(ColorOf(main)), 'G');
  main.SetMaterial(nullptr);
}

// Visibility and colour are independent: production of 1 without placed modules colours the main
// line green while it is hidden, and the first module then shows it already in that colour.
TEST_F(LineScene, AColourSetOnAHiddenLineIsThereWhenItIsShown) {
  LoadHouse();
  Em().production = 1.0f;
  Frames(1);
  EXPECT_FALSE(engine.scene().FindPath("House/Lines/mainLine")->activeSelf());
  EXPECT_EQ(ColorLetter(ColorOf("House/Lines/mainLine")), 'G');
  Em().placedModules = 1.0f;
  Frames(1);
  EXPECT_TRUE(engine.scene().FindPath("House/Lines/mainLine")->activeSelf());
  EXPECT_EQ(ColorLetter(ColorOf("House/Lines/mainLine")), 'G');
}

// Breaks references in different ways while the house is loaded: a cleared handle, a destroyed
// component, two shortened lists and a renderer without materials. Each must cost one log line and
// leave the remaining lines working.
TEST_F(LineScene, MissingReferencesWriteOneErrorLineEachAndTheRestIsColoured) {
  LoadHouse([this](engine::Scene& scene) {
    energy::LineController& display = Display();
    display.usageMain3.Reset();
    // Only the renderer goes and its object stays, so the error names outsideConnection_lr. An
    // object that was never assigned is reported as outsideConnection instead.
    scene.Destroy(*display.outsideConnection->Get<engine::LineRenderer>());
    display.lightConnections.resize(5);
    display.usageTV->SetSharedMaterials({});
    Em().lights.resize(4);
  });
  Em().tvActive = true;
  // Index 3 is the last lamp left after the resize to 4, and its line is still among the 5 kept
  // ones, so it can be checked for colour below.
  Em().lights[3].active = true;
  // Three frames show that an error is written once and not again in each frame. ElementsAre also
  // fixes the order of the messages.
  Frames(3);
  EXPECT_THAT(Errors(), ElementsAre("LineController: outsideConnection_lr is not set",
                                    "LineController: _energyManagement.lights has fewer than 6 lamps",
                                    "LineController: lightConnections has fewer than 7 lines",
                                    "LineController: usageMain3 is not set",
                                    "LineController: usageTV 'usageTV' has no material in slot 0"));
  // This line comes after the missing usageMain3 in the colour order, so its red shows that the
  // colouring did not stop at the gap.
  EXPECT_EQ(ColorLetter(ColorOf("House/Lines/usageMain5")), 'R');
  EXPECT_EQ(ColorLetter(ColorOf("House/Lines/lightConnections 3")), 'L');
}

// Runs without the house fixture, with nothing but the script in the scene. The whole log is
// compared, whatever the level, so any additional message fails the test. No usage line such as
// usageMain1 is reported: the expected list ends with the missing balance.
TEST(LineControllerAlone, AScriptWithoutSceneReferencesOnlyWritesErrorLines) {
  engine::Engine engine;
  engine.RegisterScene(0, [](engine::Scene& scene) { scene.CreateObject("Lines").Add<LineController>(); });
  engine.LoadSceneNow(0);
  for (int i = 0; i < 3; ++i) engine.Step(20000);
  std::vector<std::string> errors;
  for (const auto& l : engine.log().lines()) errors.push_back(l.text);
  EXPECT_THAT(errors, ElementsAre("LineController: no grab manager in the scene",
                                  "LineController: mainLine is not set", "LineController: solarSP is not set",
                                  "LineController: spWR is not set", "LineController: wrZRZ is not set",
                                  "LineController: usageLoadingPole is not set",
                                  "LineController: outsideConnection is not set",
                                  "LineController: _energyManagement is not set"));
}

// --- placement flags, through real grab events

struct PlacedCase {
  // Used both as the anchor's tag and as the test's name suffix, so it may hold only characters
  // that GoogleTest allows in names.
  const char* tag;
  bool* flag;  // the flag this tag sets, or none
};

void PrintTo(const PlacedCase& c, std::ostream* os) { *os << c.tag; }

class PlacedFlags : public LineScene, public ::testing::WithParamInterface<PlacedCase> {};

// Carries a component onto an anchor with the row's tag. A tag with a flag must set exactly that
// flag and lock both component and anchor; a tag without one must leave everything movable.
TEST_P(PlacedFlags, AreSetByTheAnchorTagAndLockTheComponent) {
  engine::Handle<vr::PlacementAnchor> anchor, spare;
  engine::Handle<vr::Grabbable> component, second;
  LoadHouse([&](engine::Scene& scene) {
    anchor = &AddAnchor(scene, GetParam().tag, {0.0f, 1.0f, 2.0f});
    spare = &AddAnchor(scene, "Spare", {3.0f, 1.0f, 2.0f});
    component = &AddComponent(scene, "Component", {-1.0f, 1.0f, 1.0f});
    second = &AddComponent(scene, "Second", {1.0f, 1.0f, 1.0f});
  });
  Carry(*component, anchor->object().position());
  ASSERT_EQ(anchor->occupant(), component.Get());

  const bool locks = GetParam().flag != nullptr;
  for (bool* flag : {&LineController::speicherPlaced, &LineController::wechselrichterPlaced,
                     &LineController::loadingPolePlaced, &LineController::loadingCablePlaced}) {
    // Compares addresses: only the row's own flag may be true. With a null flag no address
    // matches, so all four must be false.
    EXPECT_EQ(*flag, flag == GetParam().flag);
  }
  EXPECT_EQ(component->grabbable, !locks);
  EXPECT_EQ(anchor->enabled(), !locks);
  if (!locks) return;

  // Locked: a placement by code elsewhere keeps the flag, and the emptied anchor takes nothing more.
  ASSERT_TRUE(rig.grabManager->PlaceOnAnchor(*component, *spare));
  // The component now sits on the spare anchor, yet the flag stays set: it records that a
  // placement happened, not that the anchor is occupied.
  EXPECT_TRUE(*GetParam().flag);
  // The second component was never locked, so it can be carried; it is the disabled anchor that
  // refuses it although it is empty.
  Carry(*second, anchor->object().position());
  EXPECT_EQ(anchor->occupant(), nullptr);
  EXPECT_EQ(second->currentAnchor(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(LineController, PlacedFlags,
                         ::testing::Values(PlacedCase{"Speicher", &LineController::speicherPlaced},
                                           PlacedCase{"Wechselrichter",
                                                      &LineController::wechselrichterPlaced},
                                           PlacedCase{"Ladestation", &LineController::loadingPolePlaced},
                                           PlacedCase{"LoadingCable", &LineController::loadingCablePlaced},
                                           PlacedCase{"SolarSouth", nullptr}, PlacedCase{"Garage", nullptr}),
                         [](const auto& info) { return std::string(info.param.tag); });

// Sets every flag and puts an entry in one list first, so that the reset has something to clear.
// No frame runs between the reset and the checks, so the controller cannot have changed the values
// itself.
TEST_F(LineScene, TheRunsResetClearsTheFlagsAndListsButNotTheLampFlag) {
  LineController::speicherPlaced = LineController::wechselrichterPlaced = true;
  LineController::loadingPolePlaced = LineController::loadingCablePlaced = true;
  LineController::isAnyActive = true;
  LineController::activeSolarConnectionsWest.emplace_back();
  engine::ProcessWide::ResetRun();
  EXPECT_FALSE(LineController::speicherPlaced || LineController::wechselrichterPlaced ||
               LineController::loadingPolePlaced || LineController::loadingCablePlaced);
  EXPECT_TRUE(LineController::activeSolarConnectionsWest.empty());
  EXPECT_TRUE(LineController::isAnyActive);
}

}  // namespace
}  // namespace energy_test
