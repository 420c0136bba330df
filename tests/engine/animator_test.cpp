#include "engine/animator.hpp"

#include <gtest/gtest.h>

#include "test_scene.hpp"

namespace {

TEST(Animator, KeepsValuesAlwaysAndARecordOfCallsOnlyWhenAsked) {
  testing_support::TestEngine t;
  auto& animator = t.scene().CreateObject("Canvas").Add<engine::Animator>();
  for (int frame = 0; frame < 100; ++frame) {  // a script that sets its flag every frame
    animator.SetBool("CanvasActive?", true);
    animator.SetTrigger("FadeIn");
  }
  EXPECT_TRUE(animator.GetBool("CanvasActive?"));
  EXPECT_EQ(animator.TriggerCount("FadeIn"), 100);
  EXPECT_TRUE(animator.calls().empty());

  animator.recordCalls = true;
  animator.SetFloat("Speed", 1.5f);
  animator.Play("MoveSun", 0, 0.25f);
  EXPECT_EQ(animator.calls(), (std::vector<std::string>{"SetFloat Speed 1.5", "Play MoveSun 0 0.25"}));
  EXPECT_EQ(animator.currentState(), "MoveSun");
}

}  // namespace
