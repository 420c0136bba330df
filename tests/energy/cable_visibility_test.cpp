/*
 * Plays the life of the charging cable: taken from its spawner, let go over its anchor or
 * elsewhere, and then locked. LoadCable builds the objects and fills the handles, so it comes
 * first in a test; TakeCable and LetGoAt then move the simulated right hand and step frames so the
 * scripts can react. The tests read the outcome from the mesh, the bodies, the marker, the anchor
 * and the error log.
 */
#include "energy/cable_visibility.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "energy/line_controller.hpp"
#include "line_fixture.hpp"

namespace energy_test {
namespace {

using energy::CableVisibility;
using energy::LineController;

// The charging cable at its spawner: its grabbable with grab point 0 and that point's hand-near marker, two
// bodies in its own hierarchy, the hidden skinned mesh, the spawner's stand-in, and the cable's anchor.
class Cable : public LineScene {
 protected:
  void LoadCable(bool withMarker = true) {
    LoadHouse([this, withMarker](engine::Scene& scene) {
      anchor = &AddAnchor(scene, "LoadingCable", {0.0f, 1.0f, 2.0f});
      spawner = &scene.CreateObject("Spawner stand-in");
      engine::SceneObject& cable = scene.CreateObject("Cable");
      cable.SetLocalPosition({-1.0f, 1.0f, 1.0f});
      auto& g = cable.Add<vr::Grabbable>();
      g.placementTag = "LoadingCable";
      g.grabPoints.push_back({});
      if (withMarker) {
        marker = &scene.CreateObject("HandNear", &cable);
        g.grabPoints[0].handNearMarker = marker;
      }
      grabbable = &g;
      // Bodies are listed parent first, then the plug, and a test compares this list with the
      // script's own, so the order counts. The mass of 2 makes the change to 100 on a grab
      // visible, and without gravity the loose bodies do not fall between frames.
      for (engine::SceneObject* o : {&cable, &scene.CreateObject("Plug", &cable)}) {
        auto& body = o->Add<engine::RigidBody>();
        body.useGravity = false;
        body.mass = 2.0f;
        bodies.emplace_back(&body);
      }
      engine::SceneObject& mesh = scene.CreateObject("CableMesh", &cable);
      auto& skinned = mesh.Add<engine::SkinnedMeshRenderer>();
      // Hidden at the start, so that a mesh found enabled later was shown by the script.
      skinned.SetEnabled(false);
      auto& visibility = cable.Add<CableVisibility>();
      visibility.cableMesh = &skinned;
      visibility.spawnerObject = spawner;
      script = &visibility;
    });
  }
  void TakeCable() {
    player.Grab(vr::HandSide::Right, *grabbable);
    Frames(1);
  }
  // The frame between the move and the release lets the held cable follow the hand to `where`; the
  // second lets the release take effect before a test checks it.
  void LetGoAt(const glm::vec3& where) {
    player.SetHandPosition(vr::HandSide::Right, where);
    Frames(1);
    player.LetGo(vr::HandSide::Right);
    Frames(1);
  }
  bool MeshShown() { return script->cableMesh->enabled(); }

  // Handles rather than pointers, because a drop destroys the marker and a test has to ask whether
  // it is gone.
  engine::Handle<vr::PlacementAnchor> anchor;
  engine::Handle<vr::Grabbable> grabbable;
  engine::Handle<engine::SceneObject> spawner, marker;
  engine::Handle<CableVisibility> script;
  std::vector<engine::Handle<engine::RigidBody>> bodies;
};

TEST_F(Cable, EnableCollectsItsBodiesAndGrabbingShowsTheMeshAndMakesThemHeavy) {
  LoadCable();
  EXPECT_EQ(script->cableRigidbodys, bodies);
  EXPECT_EQ(script->component.Get(), grabbable.Get());
  TakeCable();
  ASSERT_TRUE(rig.grabManager->IsBeingGrabbed(*grabbable));
  EXPECT_FALSE(spawner->activeSelf());
  EXPECT_TRUE(MeshShown());
  EXPECT_FALSE(marker->activeSelf());
  for (const auto& b : bodies) EXPECT_EQ(b->mass, 100.0f);
  EXPECT_THAT(Errors(), ::testing::ElementsAre());
}

TEST_F(Cable, PlacedOnItsAnchorItsBodiesTurnKinematicTheMeshHidesAndItIsLocked) {
  LoadCable();
  TakeCable();
  LetGoAt(anchor->object().position());
  ASSERT_EQ(anchor->occupant(), grabbable.Get());
  for (const auto& b : bodies) EXPECT_TRUE(b->isKinematic);
  EXPECT_FALSE(MeshShown());
  EXPECT_TRUE(LineController::loadingCablePlaced);
  EXPECT_FALSE(grabbable->grabbable);
  EXPECT_FALSE(anchor->enabled());
  // Placing keeps the marker; only a drop away from the anchor removes it.
  EXPECT_FALSE(marker.Missing());
}

TEST_F(Cable, DroppedAwayFromItsAnchorItCanNeverBeTakenAgain) {
  LoadCable();
  TakeCable();
  LetGoAt({-2.0f, 1.0f, -3.0f});
  EXPECT_FALSE(grabbable->grabbable);
  EXPECT_TRUE(marker.Missing());
  for (const auto& b : bodies) EXPECT_FALSE(b->isKinematic);
  EXPECT_TRUE(MeshShown());

  // The second take is refused, so the hand arrives at the anchor empty and the anchor stays free.
  TakeCable();
  EXPECT_FALSE(rig.grabManager->IsBeingGrabbed(*grabbable));
  LetGoAt(anchor->object().position());
  EXPECT_EQ(anchor->occupant(), nullptr);
  EXPECT_FALSE(LineController::loadingCablePlaced);
  EXPECT_THAT(Errors(), ::testing::ElementsAre());
}

TEST_F(Cable, AMissingHandNearMarkerOnlyWritesAnErrorLine) {
  LoadCable(false);
  TakeCable();
  LetGoAt({-2.0f, 1.0f, -3.0f});
  EXPECT_TRUE(MeshShown());
  EXPECT_FALSE(grabbable->grabbable);
  // Exactly one line for a grab and a drop together, while the mesh and the lock still work as
  // with a marker.
  EXPECT_THAT(Errors(), ::testing::ElementsAre("CableVisibility: grabPoints[0].handNearMarker is not set"));
}

}  // namespace
}  // namespace energy_test
