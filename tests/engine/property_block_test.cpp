/*
 * Gives one property block to two renderers, then changes the caller's block and replaces the
 * block of one renderer. Each step must leave the other holders as they were, and the overrides
 * must leave the material assignment alone.
 */
#include "engine/property_block.hpp"

#include <gtest/gtest.h>

#include "engine/engine.hpp"
#include "engine/renderer.hpp"

namespace {

TEST(PropertyBlock, ARendererKeepsACopyOfTheBlockAndASecondBlockReplacesTheFirstAsAWhole) {
  engine::Engine e;
  e.RegisterScene(0, [](engine::Scene& s) {
    s.CreateObject("A").Add<engine::Renderer>();
    s.CreateObject("B").Add<engine::Renderer>();
  });
  e.LoadSceneNow(0);
  auto& a = *e.scene().Find("A")->Get<engine::Renderer>();
  auto& b = *e.scene().Find("B")->Get<engine::Renderer>();
  engine::Material shared("Hologram");
  a.SetMaterial(&shared);

  engine::PropertyBlock block;
  block.SetFloat("_FresnelAmount", 1.0f);
  block.SetFloat("_Other", 3.0f);
  a.SetPropertyBlock(block);
  b.SetPropertyBlock(block);
  block.SetFloat("_FresnelAmount", 0.5f);  // changing the caller's block touches no renderer
  EXPECT_EQ(a.propertyBlock().GetFloat("_FresnelAmount"), 1.0f);
  EXPECT_EQ(b.propertyBlock().GetFloat("_FresnelAmount"), 1.0f);

  engine::PropertyBlock opaque;
  opaque.SetFloat("_FresnelAmount", 0.0f);
  a.SetPropertyBlock(opaque);
  EXPECT_EQ(a.propertyBlock().GetFloat("_FresnelAmount"), 0.0f);
  // The first block set _Other to 3, so a merge would still find it here; an empty optional shows
  // that nothing was carried over.
  EXPECT_FALSE(a.propertyBlock().GetFloat("_Other").has_value()) << "the block is replaced, not merged";
  // Renderer b was not given the second block and keeps both values of the first.
  EXPECT_EQ(b.propertyBlock().GetFloat("_Other"), 3.0f);
  EXPECT_EQ(a.copyCount(), 0u) << "overrides copy no material";
  EXPECT_EQ(a.sharedMaterial(), &shared);
}

}  // namespace
