// HologramGroup, HologramGroupsManager and HologramScenesManager together: the groups of a small house and
// the hologram scenes that make some of them opaque.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "engine/renderer.hpp"
#include "interaction/hologram_groups_manager.hpp"
#include "interaction/hologram_scenes_manager.hpp"
#include "vr/player_driver.hpp"

namespace {

using engine::Key;
using interaction::HologramGroup;
using interaction::HologramGroupsManager;
using interaction::HologramScene;
using interaction::HologramScenesManager;

// Every mesh renderer of the house, in this order, for the look strings.
const char* const kMeshes[] = {"Tile 0", "Tile 1", "Wall 0", "Wall 1", "Hidden", "Door"};

const char* const kDuplicateError =
    "A hologram group with the id 'Roof' already exists; this one is skipped.";
const char* const kYardError = "No MeshRenderers found in hologram group 'Yard'.";
const char* const kNopeError = "There is no hologram group with the id 'Nope'.";
// The second root of "Front" is not set: skipped, and said once.
const char* const kFrontRootError = "HologramGroupsManager: _hologramGroups[2]._rootTransforms[1] is not set";

// House { Roof { Tile 0, Tile 1 }, Walls { Wall 0, Wall 1, Hidden (inactive), Line, Cable }, Garage { Door },
// Yard }; mesh renderers on the tiles, walls and door, a line and a skinned renderer that are no mesh
// renderers. Groups: Roof, Walls, Front (Wall 0 again, and a root not set), Yard (no meshes), a second Roof
// (the garage), Garage.
// Scenes: Shell (Roof), Front (Walls, Front), Everything (Roof, Garage, Nope). One engine per run, since play
// or edit mode is chosen before the load.
struct HouseDef {
  int storedScene = 0;
  bool playing = true;
  bool updateInEditMode = false;
};

struct House {
  engine::Engine engine;
  vr::PlayerDriver player{engine};

  explicit House(const HouseDef& def = {}) {
    engine.SetPlaying(def.playing);
    engine.RegisterScene(0, [def](engine::Scene& s) { Build(s, def); });
    engine.LoadSceneNow(0);
  }
  static void Build(engine::Scene& s, const HouseDef& def) {
    engine::SceneObject& house = s.CreateObject("House");
    auto part = [&](const char* name, std::vector<const char*> meshes) -> engine::SceneObject& {
      engine::SceneObject& root = s.CreateObject(name, &house);
      for (const char* mesh : meshes) s.CreateObject(mesh, &root).Add<engine::MeshRenderer>();
      return root;
    };
    engine::SceneObject& roof = part("Roof", {"Tile 0", "Tile 1"});
    engine::SceneObject& walls = part("Walls", {"Wall 0", "Wall 1", "Hidden"});
    walls.FindChild("Hidden")->SetActive(false);
    s.CreateObject("Line", &walls).Add<engine::LineRenderer>();
    s.CreateObject("Cable", &walls).Add<engine::SkinnedMeshRenderer>();
    engine::SceneObject& garage = part("Garage", {"Door"});
    engine::SceneObject& yard = part("Yard", {});
    auto& groups = house.Add<HologramGroupsManager>();
    groups._hologramGroups = {
        {"Roof", {&roof}, {}}, {"Walls", {&walls}, {}}, {"Front", {walls.FindChild("Wall 0"), {}}, {}},
        {"Yard", {&yard}, {}}, {"Roof", {&garage}, {}}, {"Garage", {&garage}, {}},
    };
    auto& scenes = house.Add<HologramScenesManager>();
    scenes._hologramScenes = {
        {"Shell", {"Roof"}}, {"Front", {"Walls", "Front"}}, {"Everything", {"Roof", "Garage", "Nope"}}};
    scenes._activeScene = def.storedScene;
    scenes._hologramGroupsManager = &groups;
    scenes.updateInEditMode = def.updateInEditMode;
  }

  // "Tile 0:0 Tile 1:1 ..." with "-" for a renderer without the property.
  std::string Looks() {
    std::string out;
    for (const char* name : kMeshes) {
      const auto value = engine.scene().Find(name)->Get<engine::MeshRenderer>()->propertyBlock().GetFloat(
          HologramScenesManager::kProperty);
      out += std::string(out.empty() ? "" : " ") + name + ":" + (value ? std::to_string(int(*value)) : "-");
    }
    return out;
  }
  // One frame with these keys down; the log lines it wrote.
  std::vector<std::string> Step(std::vector<Key> keys = {}) {
    engine.log().Clear();
    for (Key key : keys) player.PressKey(key);
    engine.Step(20000);
    return engine.log().Texts();
  }
  HologramGroupsManager& groups() { return *engine.scene().Find("House")->Get<HologramGroupsManager>(); }
};

std::string Applied(const char* id, int opaque) {
  return "Updated Hologram Scene (Active: " + std::string(id) +
         " | Opaque Meshes: " + std::to_string(opaque) + ").";
}

TEST(Hologram, TheStartAppliesTheStoredSceneAndTheArrowKeysStepWithoutWrapping) {
  House h;
  EXPECT_EQ(h.Step(), (std::vector<std::string>{kFrontRootError, kYardError, Applied("Shell", 2)}));
  EXPECT_EQ(h.Looks(), "Tile 0:0 Tile 1:0 Wall 0:1 Wall 1:1 Hidden:- Door:1");

  const struct {
    std::vector<Key> keys;
    std::vector<std::string> log;
    const char* looks;
  } steps[] = {
      {{Key::DownArrow}, {}, "Tile 0:0 Tile 1:0 Wall 0:1 Wall 1:1 Hidden:- Door:1"},
      {{Key::UpArrow},
       {kYardError, Applied("Front", 3)},
       "Tile 0:1 Tile 1:1 Wall 0:0 Wall 1:0 Hidden:- Door:1"},
      {{Key::UpArrow},
       {kYardError, kNopeError, Applied("Everything", 3)},
       "Tile 0:0 Tile 1:0 Wall 0:1 Wall 1:1 Hidden:- Door:0"},
      {{Key::UpArrow}, {}, "Tile 0:0 Tile 1:0 Wall 0:1 Wall 1:1 Hidden:- Door:0"},
      {{Key::UpArrow, Key::DownArrow}, {kYardError, Applied("Front", 3)}, nullptr},  // up cannot, so down
      {{Key::UpArrow, Key::DownArrow},
       {kYardError, kNopeError, Applied("Everything", 3)},
       nullptr},  // up wins
      {{}, {}, nullptr},
  };
  for (size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(h.Step(steps[i].keys), steps[i].log);
    if (steps[i].looks != nullptr) {
      EXPECT_EQ(h.Looks(), steps[i].looks);
    }
  }
}

TEST(Hologram, ARepeatedGroupIdIsReportedAndSkippedAndTheGroupsAfterItAreStillIndexed) {
  House h({.storedScene = 2});
  EXPECT_EQ(h.engine.log().Texts(), std::vector<std::string>{kDuplicateError});
  h.Step();
  // The garage door is opaque through "Garage", listed after the repeated "Roof".
  EXPECT_EQ(h.Looks(), "Tile 0:0 Tile 1:0 Wall 0:1 Wall 1:1 Hidden:- Door:0");
}

TEST(Hologram, AStoredSceneOtherThanTheFirstIsAppliedAtStartAndOnceMoreInTheFirstFrame) {
  const struct {
    int stored;
    int applications;
  } cases[] = {{0, 1}, {2, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    House h({.storedScene = c.stored});
    const auto log = h.Step();
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& l) { return l.starts_with("Updated Hologram Scene"); }),
              c.applications);
    EXPECT_TRUE(h.Step().empty());
  }
}

TEST(Hologram, ARendererOfTwoOpaqueGroupsCountsTwiceAndOneOfAnyOpaqueGroupIsOpaque) {
  House h({.storedScene = 1});
  const auto log = h.Step();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), Applied("Front", 3)) << "Wall 0 is in Walls and in Front";
  EXPECT_EQ(h.Looks(), "Tile 0:1 Tile 1:1 Wall 0:0 Wall 1:0 Hidden:- Door:1");
}

TEST(Hologram, RendererListsAreCollectedOnceInPlayAndAnewAfterAFieldChange) {
  House h({.storedScene = 1});
  h.Step();
  engine::SceneObject& extra = h.engine.scene().CreateObject("Wall 2", h.engine.scene().Find("Walls"));
  auto& wall2 = extra.Add<engine::MeshRenderer>();
  h.Step({Key::UpArrow});
  EXPECT_FALSE(wall2.propertyBlock().GetFloat(HologramScenesManager::kProperty).has_value());
  h.engine.log().Clear();
  h.groups().FieldChanged();
  EXPECT_EQ(h.engine.log().Texts(), std::vector<std::string>{kDuplicateError}) << "the index is built anew";
  EXPECT_EQ(h.Step({Key::DownArrow}), (std::vector<std::string>{kYardError, Applied("Front", 4)}));
  EXPECT_EQ(wall2.propertyBlock().GetFloat(HologramScenesManager::kProperty), 0.0f);
}

TEST(Hologram, InEditModeTheStartAppliesAndTheArrowsWorkOnlyWithUpdateInEditMode) {
  const struct {
    bool updateInEditMode;
    std::vector<std::string> afterUp;
  } cases[] = {{false, {}}, {true, {kYardError, Applied("Front", 3)}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.updateInEditMode);
    House h({.playing = false, .updateInEditMode = c.updateInEditMode});
    h.groups().FieldChanged();  // the editor's validation indexes the groups; no creation runs here
    EXPECT_EQ(h.Step(), (std::vector<std::string>{kYardError, Applied("Shell", 2)}));
    EXPECT_EQ(h.Step({Key::UpArrow}), c.afterUp);
  }
}

TEST(Hologram, AStoredIndexOutsideTheListWritesAnErrorAndChangesNoLook) {
  for (int stored : {-1, 3}) {
    SCOPED_TRACE(stored);
    House h({.storedScene = stored});
    const std::string error = "There is no hologram scene at index " + std::to_string(stored) + ".";
    EXPECT_EQ(h.Step(), (std::vector<std::string>{error, error}))
        << "at start and once more in the first frame";
    EXPECT_TRUE(h.Step().empty());
    EXPECT_EQ(h.Looks(), "Tile 0:- Tile 1:- Wall 0:- Wall 1:- Hidden:- Door:-");
  }
}

}  // namespace
