/*
 * Buttons, placement anchors, lamps and a timeline are built from plain definition structs and
 * then used as in play, so the checks cover behaviour as well as the built objects. Each test runs
 * the builders inside the callback given to Load and keeps what they return in locals declared
 * before it, because the assertions read them after Load has returned. The button and timeline
 * callbacks capture such locals by reference, so these must stay alive while frames run.
 */
#include "scenes/builders.hpp"

#include <gtest/gtest.h>

#include "interaction/interaction_fixture.hpp"

namespace {

using vr::HandSide;

class Builders : public testkit::InteractionTest {};

TEST_F(Builders, AButtonFromItsDefinitionIsPressedByAFingerTipAndCallsItsBindingsInOrder) {
  std::vector<std::string> calls;
  scenes::Button a, b;
  Load([&](engine::Scene& s) {
    a = scenes::BuildButton(
        s, {.name = "A",
            .position = {0.0f, 1.5f, 0.6f},
            .materials = {"Idle"},
            .animator = true,
            .onPressed = {[&] { calls.push_back("first"); }, [&] { calls.push_back("second"); }}});
    // Not interactable: its callback would add "refused", so the exact list compared below also
    // proves that it did not run.
    b = scenes::BuildButton(
        s, {.name = "B", .position = {0.3f, 1.5f, 0.6f}, .interactable = false, .onPressed = {[&] {
                                                                                  calls.push_back("refused");
                                                                                }}});
  });
  TouchWith(HandSide::Right, *a.object);
  // Taking the finger off A first keeps the touch on B a separate press.
  Withdraw(HandSide::Right);
  TouchWith(HandSide::Right, *b.object);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
  // One entry for the accepted touch on A and one for the refused touch on B make two.
  EXPECT_EQ(Haptics().size(), 2u) << "a refused press still clicks";
  EXPECT_EQ(a.renderer->sharedMaterial(), engine.scene().FindMaterial("Idle"));
  EXPECT_FALSE(a.animator.Missing());
  EXPECT_TRUE(b.animator.Missing());
}

TEST_F(Builders, AnAnchorTableBuildsOneTaggedAnchorPerRowUnderItsParent) {
  // Row 0 has neither a name nor compatibleTags, row 1 lists tags that leave out the panel's
  // "Solar", and row 2 is disabled; the cases below expect only row 0 to take the panel.
  static const scenes::AnchorDef kTable[] = {
      {.tag = "SolarSouth", .position = {0.0f, 1.0f, 1.0f}},
      {.name = "Only Speicher",
       .tag = "Speicher",
       .position = {0.5f, 1.0f, 1.0f},
       .compatibleTags = {"Speicher"}},
      {.name = "Closed", .tag = "SolarEast", .position = {1.0f, 1.0f, 1.0f}, .enabled = false},
  };
  std::vector<engine::Handle<vr::PlacementAnchor>> anchors;
  scenes::GrabbableObject panel;
  Load([&](engine::Scene& s) {
    engine::SceneObject& roof = scenes::BuildObject(s, {.name = "Roof", .position = {0.0f, 0.5f, 0.0f}});
    anchors = scenes::BuildAnchors(s, kTable, &roof);
    panel =
        scenes::BuildGrabbable(s, {.name = "Panel", .position = {0.0f, 1.0f, 0.5f}, .placementTag = "Solar"});
  });
  ASSERT_EQ(anchors.size(), 3u);
  EXPECT_EQ(engine.scene().FindPath("Roof/SolarSouth Anchor"), &anchors[0]->object())
      << "named after its tag";
  EXPECT_EQ(anchors[1]->tag(), "Speicher");
  // The roof stands at y 0.5 and the row says y 1.0, which gives a world height of 1.5; x and z
  // stay as in the row because the roof's are 0.
  EXPECT_EQ(anchors[0]->object().position(), glm::vec3(0.0f, 1.5f, 1.0f))
      << "positions are local to the parent";
  struct Case {
    size_t anchor;
    bool placed;
  };
  // The accepting anchor comes last, so both refusals are tried with a panel that has not sat on
  // an anchor before.
  for (const Case c : {Case{1, false}, Case{2, false}, Case{0, true}}) {
    player.Grab(HandSide::Right, *panel.grabbable);
    Frames(1);
    player.SetHandPosition(HandSide::Right, anchors[c.anchor]->object().position());
    Frames(1);
    player.LetGo(HandSide::Right);
    Frames(1);
    EXPECT_EQ(panel.grabbable->currentAnchor() == anchors[c.anchor].Get(), c.placed) << c.anchor;
  }
}

TEST_F(Builders, LampsFromATableShareTheScenesMaterialsAndKeepTheirLightOffUnlessOn) {
  static const scenes::LampDef kLamps[] = {{.name = "Lamp 0"}, {.name = "Lamp 1", .on = true}};
  std::vector<scenes::Lamp> lamps;
  Load([&](engine::Scene& s) {
    lamps = scenes::BuildLamps(s, kLamps, &scenes::BuildObject(s, {.name = "House"}));
  });
  ASSERT_EQ(lamps.size(), 2u);
  for (const scenes::Lamp& lamp : lamps) {
    // Compared as an ordered list: LightIdle must fill the first material slot and LampGlass the
    // second. The elements are pointers, so equality means the lamps use the scene's own materials
    // and not copies.
    EXPECT_EQ(lamp.renderer->sharedMaterials(),
              (std::vector<engine::Material*>{engine.scene().FindMaterial("LightIdle"),
                                              engine.scene().FindMaterial("LampGlass")}));
    EXPECT_EQ(lamp.object->child(0), lamp.light.Get());
  }
  // The comparison above would also hold with null on both sides, so the material has to be shown
  // to exist.
  EXPECT_NE(engine.scene().FindMaterial("LightIdle"), nullptr);
  EXPECT_FALSE(engine.scene().FindPath("House/Lamp 0/Light")->activeSelf());
  EXPECT_TRUE(engine.scene().FindPath("House/Lamp 1/Light")->activeSelf());
}

// Collects calls in one list, written both by the member functions that the signal table points to
// and by the lambda in the timeline's definition, so the order across both sources can be
// compared.
struct DayParts : engine::Script {
  std::vector<std::string> calls;
  void Morning() { calls.push_back("morning"); }
  void Night() { calls.push_back("night"); }
};

TEST_F(Builders, ATimelineFiresItsDefinedSignalsAndASignalTableInTimeOrder) {
  // The rows are out of order on purpose, 0.2 before 0.1, and the definition's own signal at 0.15
  // falls between them; neither the order of rows nor the order of adding could give the expected
  // morning, noon, night.
  static const scenes::SignalRow<DayParts> kRows[] = {{0.2, &DayParts::Night}, {0.1, &DayParts::Morning}};
  engine::Handle<engine::TimelinePlayer> timeline;
  engine::Handle<DayParts> parts;
  Load([&](engine::Scene& s) {
    parts = &s.CreateObject("Parts").Add<DayParts>();
    timeline = scenes::BuildTimeline(
        s, {.name = "Day", .duration = 1.0, .signals = {{.seconds = 0.15, .action = [&] {
                                                           parts->calls.push_back("noon");
                                                         }}}});
    scenes::AddSignals<DayParts>(*timeline, *parts, kRows);
  });
  timeline->Play();
  // Long enough to pass the last signal at 0.2, yet short of the duration of 1.0, so the timeline
  // does not reach its end.
  Seconds(0.5);
  EXPECT_EQ(parts->calls, (std::vector<std::string>{"morning", "noon", "night"}));
}

}  // namespace
