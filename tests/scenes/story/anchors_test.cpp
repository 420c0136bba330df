/*
 * Carries components to placement anchors of the story scene and checks which pairs fit. For each
 * row of a table the scene is loaded afresh, the component is found by name, taken with the right
 * hand and let go over the anchor, and the link between the two is compared with the expected
 * outcome. Where a pair must not fit, the energy count and the placed flags are read too, since a
 * refused drop must not be counted as a placement.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "energy/energy_management.hpp"
#include "energy/line_controller.hpp"
#include "scenes/scene_fixture.hpp"
#include "vr/grabbable.hpp"
#include "vr/placement_anchor.hpp"

namespace {

using energy::LineController;
using scenes_test::SceneTest;

class StoryAnchors : public SceneTest {};

// Each story anchor takes only the components it is for: a roof anchor solar panels, the utility room's
// anchors the inverter, the battery store and the charging station, the car's anchor the charging cable.
TEST_F(StoryAnchors, EachAnchorTakesOnlyTheComponentKindItIsFor) {
  struct Case {
    const char* spawner;  // shown first, or "" for an object of the scene
    const char* object;   // found by name
    const char* anchor;
    bool placed;
  };
  const char* south = "House/Roof/Anchor SolarSouth 0";
  const char* inverterAnchor = "House/Utility/Anchor Wechselrichter 0";
  const char* batteryAnchor = "House/Utility/Anchor Speicher 0";
  const char* stationAnchor = "House/Utility/Anchor Ladestation 0";
  const char* solar = "Workbench/Spawner SolarPanel";
  const char* inverter = "Workbench/Spawner Wechselrichter";
  const char* battery = "Workbench/Spawner Speicher";
  const char* station = "Workbench/Spawner Ladestation";
  const char* cable = "Workbench/Spawner LoadingCable";
  const Case cases[] = {
      {solar, "SolarPanelGrabbable(Clone)", south, true},
      {"", "Crank", south, false},
      {"", "ZweirichtungszaehlerGrabbable(Clone)", south, false},
      {inverter, "WechselrichterGrabbable(Clone)", south, false},
      {cable, "LoadingCable(Clone)", south, false},
      {solar, "SolarPanelGrabbable(Clone)", inverterAnchor, false},
      {solar, "SolarPanelGrabbable(Clone)", batteryAnchor, false},
      {solar, "SolarPanelGrabbable(Clone)", stationAnchor, false},
      {inverter, "WechselrichterGrabbable(Clone)", inverterAnchor, true},
      {inverter, "WechselrichterGrabbable(Clone)", batteryAnchor, false},
      {battery, "SpeicherGrabbable(Clone)", batteryAnchor, true},
      {battery, "SpeicherGrabbable(Clone)", inverterAnchor, false},
      {station, "LadestationGrabbable(Clone)", stationAnchor, true},
      {station, "LadestationGrabbable(Clone)", batteryAnchor, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.object) + " on " + c.anchor);
    // Loading a scene does not clear the process-wide values. Without this call, the panel placed
    // by the first row could still be counted in placedModulesTotal when the second row expects it
    // to be empty.
    Reset();
    engine.LoadSceneNow(1);
    engine::Scene& scene = engine.scene();
    // A spawner has to be active before it makes its copy, and the half second after it gives it
    // time to do so; rows with an empty name use an object that is there without this.
    if (*c.spawner != '\0') scene.FindPath(c.spawner)->SetActive(true);
    Play(0.5);
    engine::SceneObject* o = scene.Find(c.object);
    ASSERT_NE(o, nullptr);
    auto* grabbable = o->Get<vr::Grabbable>();
    grabbable->grabbable = true;  // the story's part for the first copies
    auto* anchor = scene.FindPath(c.anchor)->Get<vr::PlacementAnchor>();
    player.Grab(vr::HandSide::Right, *grabbable);
    Play(0.1);
    // A grab that failed would otherwise look just like a refused placement, and the rows that
    // expect false would pass for the wrong reason.
    ASSERT_TRUE(grabbable->IsHeld());
    player.SetHandPosition(vr::HandSide::Right, anchor->object().position());
    Play(0.1);
    player.LetGo(vr::HandSide::Right);
    Play(0.2);

    EXPECT_EQ(grabbable->currentAnchor() == anchor, c.placed);
    // The link is kept on both sides, so the anchor's occupant is checked as well as the
    // component's anchor.
    EXPECT_EQ(anchor->occupant() == grabbable, c.placed);
    if (!c.placed) {
      // Stricter than the comparison above, which would also accept some other occupant.
      EXPECT_EQ(anchor->occupant(), nullptr);
      EXPECT_EQ(scene.Find("House")->Get<energy::EnergyManagement>()->placedModules, 0.0f);
      EXPECT_TRUE(energy::EnergyManagement::placedModulesTotal.empty());
      EXPECT_FALSE(LineController::wechselrichterPlaced);
      EXPECT_FALSE(LineController::speicherPlaced);
      EXPECT_FALSE(LineController::loadingPolePlaced);
    }
    EXPECT_EQ(Errors(), std::vector<std::string>{});
  }
}

}  // namespace
