/*
 * Checks the world bounds of renderers, their per-renderer material copies and the lookup of
 * renderer kinds by type. Objects are made through a scene that is registered and loaded first,
 * since the bounds depend on the parent chain and the lookups on the scene's contents.
 */
#include "engine/renderer.hpp"

#include <gtest/gtest.h>

#include "engine/expect_vec.hpp"

#include <glm/gtc/quaternion.hpp>

#include "engine/engine.hpp"

namespace {

using testing_support::ExpectNear;

TEST(Renderer, WorldBoundsEncloseTheLocalBoxAfterParentScaleTurnAndOffset) {
  engine::Engine e;
  e.RegisterScene(0, [](engine::Scene& scene) {
    engine::SceneObject& parent = scene.CreateObject("Parent");
    parent.SetLocalPosition({1, 2, 3});
    parent.SetLocalScale({2, 2, 2});
    engine::SceneObject& child = scene.CreateObject("Child", &parent);
    child.SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
    auto& r = child.Add<engine::Renderer>();
    r.boundsCenter = {0.5f, 0, 0};
    r.boundsSize = {1, 0.2f, 0.4f};
  });
  e.LoadSceneNow(0);
  const engine::Bounds b = e.scene().Find("Child")->Get<engine::Renderer>()->WorldBounds();
  // Local x (0..1) turns onto +y and doubles: y from 2 to 4; local y (+-0.1) onto -x: x 1 +- 0.2.
  ExpectNear(b.min, {0.8f, 2.0f, 2.6f});
  // Local z (+-0.2) lies along the turn axis, so it only doubles around the parent's 3: from 2.6
  // to 3.4.
  ExpectNear(b.max, {1.2f, 4.0f, 3.4f});
}

// The box is kept between calls: it must follow a move of a parent and a change of the local bounds.
TEST(Renderer, KeptWorldBoundsFollowAMovedParentAndNewLocalBounds) {
  engine::Engine e;
  e.RegisterScene(0, [](engine::Scene& scene) {
    engine::SceneObject& parent = scene.CreateObject("Parent");
    scene.CreateObject("Child", &parent).Add<engine::Renderer>();
  });
  e.LoadSceneNow(0);
  auto& r = *e.scene().Find("Child")->Get<engine::Renderer>();
  // This first call fills the kept box, so the calls below would return a stale one if a change
  // went unnoticed. The default box reaches 0.5 from the origin on each axis.
  ExpectNear(r.WorldBounds().max, {0.5f, 0.5f, 0.5f});
  e.scene().Find("Parent")->SetLocalPosition({10, 0, 0});
  ExpectNear(r.WorldBounds().max, {10.5f, 0.5f, 0.5f});
  r.boundsSize = {3, 1, 1};
  // The size is centred: half of 3 is 1.5, added to the parent's 10 gives 11.5.
  ExpectNear(r.WorldBounds().max, {11.5f, 0.5f, 0.5f});
}

TEST(Renderer, OwnCopiesAreMadeOnFirstAccessAndFreedWhenReplaced) {
  engine::Engine e;
  e.RegisterScene(0, [](engine::Scene&) {});
  e.LoadSceneNow(0);
  engine::Material body("Body"), glass("Glass"), lit("Lit");
  auto& r = e.scene().CreateObject("lamp").Add<engine::Renderer>();
  r.SetSharedMaterials({&body, &glass});

  engine::Material* ownGlass = r.InstanceMaterial(1);
  EXPECT_NE(ownGlass, &glass);
  EXPECT_TRUE(ownGlass->IsOrCopies(&glass));
  EXPECT_EQ(ownGlass->name(), "Glass (Instance)");
  EXPECT_EQ(r.InstanceMaterial(1), ownGlass) << "made once";
  ownGlass->SetColor("_EmissionColor", {1, 2, 3, 4});
  EXPECT_EQ(glass.GetColor("_EmissionColor"), glm::vec4(0.0f)) << "the shared material is untouched";

  for (int i = 0; i < 10; ++i) {  // copy the list, put a shared material first, assign it back
    std::vector<engine::Material*> list = r.Materials();
    // The last pass has i = 9, which is odd, so slot 0 ends on body. Slot 1 is handed its own copy
    // back on each pass, and that copy must be neither freed nor copied again.
    list[0] = i % 2 == 0 ? &lit : &body;
    r.SetMaterials(std::move(list));
  }
  EXPECT_EQ(r.sharedMaterial(0), &body);
  EXPECT_EQ(r.sharedMaterial(1), ownGlass);
  EXPECT_EQ(r.copyCount(), 1u) << "copies replaced on the list do not pile up";
}

TEST(Renderer, LookupsTellMeshSkinnedAndLineRenderersApart) {
  engine::Engine e;
  e.RegisterScene(0, [](engine::Scene&) {});
  e.LoadSceneNow(0);
  engine::SceneObject& o = e.scene().CreateObject("Cable");
  // Added before the other two, and it is the one the lookup by base type returns below.
  auto& line = o.Add<engine::LineRenderer>();
  auto& skinned = o.Add<engine::SkinnedMeshRenderer>();
  auto& mesh = o.Add<engine::MeshRenderer>();
  EXPECT_EQ(o.Get<engine::MeshRenderer>(), &mesh);
  EXPECT_EQ(o.Get<engine::SkinnedMeshRenderer>(), &skinned);
  EXPECT_EQ(o.Get<engine::LineRenderer>(), &line);
  EXPECT_EQ(o.Get<engine::Renderer>(), &line) << "the common base finds every kind";
  // A count of 1 shows that neither the skinned nor the line renderer passes for a MeshRenderer.
  EXPECT_EQ(e.scene().FindAll<engine::MeshRenderer>().size(), 1u);
  EXPECT_EQ(e.scene().FindAll<engine::Renderer>().size(), 3u);
}

}  // namespace
