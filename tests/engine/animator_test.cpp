/*
 * Checks what an animator remembers: parameter values by kind and name, trigger counts, the state
 * last played, and a text record of calls that is off until asked for. Values are read back
 * through the getters and the record through calls(), so the two are checked apart. Each test
 * makes its own engine and animator.
 */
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
  // The 200 calls above changed values without leaving an entry, so a script that sets the same
  // flag each frame does not grow the record.
  EXPECT_TRUE(animator.calls().empty());

  animator.recordCalls = true;
  animator.SetFloat("Speed", 1.5f);
  animator.Play("MoveSun", 0, 0.25f);
  EXPECT_EQ(animator.calls(), (std::vector<std::string>{"SetFloat Speed 1.5", "Play MoveSun 0 0.25"}));
  EXPECT_EQ(animator.currentState(), "MoveSun");
}

// Each kind keeps its own values by name; more parameters than the room made with the animator still work.
TEST(Animator, KeepsEachParameterApartByKindAndName) {
  testing_support::TestEngine t;
  auto& animator = t.scene().CreateObject("Sphere").Add<engine::Animator>();
  animator.SetFloat("TalkSpeedMultiplier", 1.25f);
  animator.SetFloat("SpeedMultiplier", 0.5f);
  animator.SetBool("Talk", true);
  animator.SetTrigger("Talk");
  animator.SetTrigger("Talk");
  for (int i = 0; i < 2 * static_cast<int>(engine::Animator::kParameterRoom); ++i)
    animator.SetFloat("Extra " + std::to_string(i), static_cast<float>(i));
  EXPECT_EQ(animator.GetFloat("TalkSpeedMultiplier"), 1.25f);
  EXPECT_EQ(animator.GetFloat("SpeedMultiplier"), 0.5f);
  EXPECT_EQ(animator.GetFloat("Talk"), 0.0f) << "a bool and a trigger of that name, no float";
  EXPECT_TRUE(animator.GetBool("Talk"));
  EXPECT_EQ(animator.TriggerCount("Talk"), 2);
  EXPECT_FALSE(animator.GetBool("SpeedMultiplier"));
  EXPECT_EQ(animator.TriggerCount("Drive"), 0);
  // Reading this back needs at least 16 extra floats, so the check holds only while kParameterRoom
  // is 8 or more.
  EXPECT_EQ(animator.GetFloat("Extra 15"), 15.0f);
  EXPECT_EQ(animator.GetFloat("Extra 3"), 3.0f);
}

}  // namespace
