/*
 * Checks that a component's Order reaches the sortingOrder of the renderer on the same object when
 * it is enabled and when FieldChanged runs, but not on a plain assignment.
 */
#include "interaction/mesh_renderer_order.hpp"

#include <gtest/gtest.h>

#include "engine/renderer.hpp"
#include "engine/test_scene.hpp"

namespace {

TEST(MeshRendererOrder, TheRendererTakesTheOrderWhenEnabledAndAfterAFieldChange) {
  testing_support::TestEngine t([](engine::Scene& s) {
    engine::SceneObject& o = s.CreateObject("Glass");
    o.Add<engine::MeshRenderer>();
    o.Add<interaction::MeshRendererOrder>().Order = 3;
  });
  engine::SceneObject& glass = *t.scene().Find("Glass");
  auto& renderer = *glass.Get<engine::MeshRenderer>();
  auto& order = *glass.Get<interaction::MeshRendererOrder>();
  EXPECT_EQ(renderer.sortingOrder, 3);

  order.Order = 5;
  EXPECT_EQ(renderer.sortingOrder, 3) << "a field set by code applies at the next enable or field change";
  order.FieldChanged();
  EXPECT_EQ(renderer.sortingOrder, 5);
  // Zeroed by hand, so the 5 at the end can only come from the re-enable.
  renderer.sortingOrder = 0;
  glass.SetActive(false);
  glass.SetActive(true);
  EXPECT_EQ(renderer.sortingOrder, 5);
}

}  // namespace
