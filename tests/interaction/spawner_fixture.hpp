#pragma once

#include <string>
#include <vector>

#include "engine/animator.hpp"
#include "engine/physics.hpp"
#include "engine/presentation.hpp"
#include "engine/ragdoll_joint.hpp"
#include "interaction/component_spawner.hpp"
#include "interaction/component_spawner_limited.hpp"
#include "interaction/interaction_fixture.hpp"
#include "scenes/builders.hpp"
#include "vr/grabbable.hpp"
#include "vr/placement_anchor.hpp"

namespace testkit {

inline constexpr glm::vec3 kSpawnPoint{0.0f, 1.0f, 1.0f};
inline constexpr glm::vec3 kMeasuredOffset{0.0f, 0.0f, 0.25f};  // child 1 of a copy, from its origin
inline constexpr glm::vec3 kSecondGrabPoint{0.3f, 0.0f, 0.0f};
inline constexpr glm::vec3 kRoof{1.5f, 1.0f, 1.0f};    // an anchor for "Solar", far from the spawn point
inline constexpr glm::vec3 kOther{-1.5f, 1.0f, 1.0f};  // an anchor for any tag, far from the spawn point

// A solar panel template: a grabbable root tagged "Solar" with two grab points, child 0 "Model" and child 1
// "Center" (the point measured against the spawn point). With `limbs`, a body on the root and a limb child
// with a body and a ragdoll joint.
inline engine::ObjectTemplate PanelTemplate(bool limbs = false, std::string tag = "Solar") {
  return {"Panel", [limbs, tag](engine::SceneObject& o) {
            auto& g = o.Add<vr::Grabbable>();
            g.placementTag = tag;
            g.grabPoints = {{glm::vec3(0.0f), {}}, {kSecondGrabPoint, {}}};
            engine::Scene& scene = o.scene();
            scene.CreateObject("Model", &o);
            scene.CreateObject("Center", &o).SetLocalPosition(kMeasuredOffset);
            if (!limbs) return;
            auto& body = o.Add<engine::RigidBody>();
            body.useGravity = false;
            engine::SceneObject& limb = scene.CreateObject("Limb", &o);
            limb.Add<engine::RigidBody>().useGravity = false;
            limb.Add<engine::RagdollJoint>().connectedBody = &body;
          }};
}

// The avatar with the grab bookkeeping and a spawner at kSpawnPoint (an animator, child 0 "Base", child 1
// "SpawnAnimation", child 2 "SpawnPoint"), a counter with a rich label under it, an out-of-objects marker
// and two anchors: "Roof" for "Solar" and "Other" for anything.
class SpawnerTest : public InteractionTest {
 protected:
  template <class S>
  S& BuildSpawner(engine::Scene& scene) {
    engine::SceneObject& spawner = scene.CreateObject("SolarSpawner");
    spawner.SetLocalPosition(kSpawnPoint);
    animator_ = &spawner.Add<engine::Animator>();
    scene.CreateObject("Base", &spawner);
    engine::SceneObject& animation = scene.CreateObject("SpawnAnimation", &spawner);
    animation.SetActive(false);
    animation_ = &animation;
    spawnPoint_ = &scene.CreateObject("SpawnPoint", &spawner);
    const scenes::AnchorDef anchors[] = {
        {.name = "Roof", .position = kRoof, .compatibleTags = {"Solar"}},
        {.name = "Other", .position = kOther},
    };
    anchors_ = scenes::BuildAnchors(scene, anchors);
    S& s = spawner.Add<S>();
    s.spawnPoint = spawnPoint_;
    return s;
  }

  interaction::ComponentSpawnerLimited& LoadLimited(int maxObjects, bool limbs = false) {
    Load([this, maxObjects, limbs](engine::Scene& scene) {
      rig.root->Add<interaction::GrabbableObjectCounter>();
      auto& s = BuildSpawner<interaction::ComponentSpawnerLimited>(scene);
      s.component = PanelTemplate(limbs);
      s.maxObjects = maxObjects;
      engine::SceneObject& counter = scene.CreateObject("Counter");
      counter.SetActive(false);
      label_ = &scene.CreateObject("Label", &counter).Add<engine::TextLabel>(engine::TextLabel::Kind::Rich);
      s.spawnedIndex = &counter;
      s.outOfObjects = &scene.CreateObject("OutOfObjects");
      limited_ = &s;
    });
    Seconds(0.36);  // the first copy is out
    return *limited_;
  }

  interaction::ComponentSpawner& LoadUnlimited(bool firstNotGrabbable = false) {
    Load([this, firstNotGrabbable](engine::Scene& scene) {
      auto& s = BuildSpawner<interaction::ComponentSpawner>(scene);
      s.component = PanelTemplate();
      s.objectTag = "Solar";
      s.firstSpawnedNotGrabbable = firstNotGrabbable;
      unlimited_ = &s;
    });
    Seconds(0.36);
    return *unlimited_;
  }

  // The hand takes `g` at grab point `point` (its hand moves there first).
  void Take(vr::HandSide hand, vr::Grabbable& g, size_t point = 0) {
    if (point == 0) {
      player.Grab(hand, g);
    } else {
      player.SetHandPosition(hand, g.GrabPointPosition(point));
      Frames(1);
      player.GrabNearest(hand);
    }
    Frames(1);
  }
  // The hand carries what it holds to `at` and lets go there.
  void DropAt(vr::HandSide hand, glm::vec3 at) {
    player.SetHandPosition(hand, at);
    Frames(1);
    player.LetGo(hand);
    Frames(1);
  }
  // Takes the waiting copy with the right hand at grab point 0 and lets go near the spawn point, where it
  // stays. Returns the copy.
  engine::Handle<vr::Grabbable> TakeAndKeep(vr::Grabbable* waiting) {
    EXPECT_NE(waiting, nullptr);
    engine::Handle<vr::Grabbable> copy = waiting;
    if (waiting == nullptr) return copy;
    Take(vr::HandSide::Right, *waiting);
    DropAt(vr::HandSide::Right, kSpawnPoint + glm::vec3(0.3f, 0.0f, -0.4f));
    return copy;
  }

  engine::Scene& scene() { return engine.scene(); }

  engine::Handle<engine::Animator> animator_;
  engine::Handle<engine::SceneObject> animation_;
  engine::Handle<engine::SceneObject> spawnPoint_;
  engine::Handle<engine::TextLabel> label_;
  std::vector<engine::Handle<vr::PlacementAnchor>> anchors_;
  engine::Handle<interaction::ComponentSpawnerLimited> limited_;
  engine::Handle<interaction::ComponentSpawner> unlimited_;
};

}  // namespace testkit
