/*
 * Touches a duck that carries an EasterEgg with both hands in turn and checks in the audio log
 * that its sound plays once.
 */
#include "interaction/easter_egg.hpp"

#include <gtest/gtest.h>

#include "engine/audio.hpp"
#include "interaction/interaction_fixture.hpp"

namespace {

using vr::HandSide;

// The AudioSource is given this clip's address, so the clip has to outlive the scene.
const engine::AudioClip kQuack{"Quack", 0.5f};

class EasterEggTest : public testkit::InteractionTest {
 protected:
  void SetUp() override {
    InteractionTest::SetUp();
    Load([](engine::Scene& s) {
      engine::SceneObject& duck = s.CreateObject("Duck");
      duck.SetLocalPosition({0, 1, 1});
      auto& box = duck.Add<engine::BoxCollider>();
      box.size = glm::vec3(0.1f);
      box.isTrigger = true;
      duck.Add<engine::AudioSource>().clip = &kQuack;
      duck.Add<interaction::EasterEgg>();
    });
  }
};

TEST_F(EasterEggTest, OnlyTheFirstContactPlaysTheSound) {
  const engine::SceneObject& duck = *engine.scene().Find("Duck");
  // The right hand comes twice and then the left, which covers a repeat by the same hand and a
  // first touch by the other. Withdrawing in between makes each touch a new contact.
  for (HandSide hand : {HandSide::Right, HandSide::Right, HandSide::Left}) {
    TouchWith(hand, duck);
    Withdraw(hand);
    Frames(1);
  }
  EXPECT_EQ(engine.audioLog().PlayedClips(), std::vector<std::string>{"Quack"});
}

}  // namespace
