#include <gtest/gtest.h>

#include "engine/event.hpp"
#include "engine/random.hpp"
#include "test_scene.hpp"

namespace {

TEST(Event, ARaiseWalksTheListenersItStartedWithAndMayNest) {
  engine::Event<int> event;
  std::vector<std::string> calls;
  engine::ListenerId second = 0;
  event.Subscribe([&](int v) {
    calls.push_back("first " + std::to_string(v));
    event.Unsubscribe(second);  // still called in this raise
    event.Subscribe([&](int w) { calls.push_back("late " + std::to_string(w)); });  // from the next raise on
    if (v == 1) event.Raise(2);
  });
  second = event.Subscribe([&](int v) { calls.push_back("second " + std::to_string(v)); });
  event.Raise(1);
  // The nested raise takes its own snapshot: the new listener is in it, the removed one is not.
  EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "first 2", "late 2", "second 1"}));
  calls.clear();
  event.Raise(3);
  EXPECT_EQ(calls, (std::vector<std::string>{"first 3", "late 3", "late 3"}));
}

struct Target : engine::Script {
  std::vector<int> got;
  void Take(int v) { got.push_back(v); }
};

TEST(Event, ABindingCallsItsOperationWithTheFixedArgumentUntilTheTargetIsGone) {
  testing_support::TestEngine t;
  engine::SceneObject& o = t.scene().CreateObject("target");
  auto& target = o.Add<Target>();
  engine::ActionList onPressed;
  onPressed.Add(engine::Bind(target, &Target::Take, 7));
  onPressed.Add(engine::Bind(target, &Target::Take, 9));
  onPressed.Invoke();
  EXPECT_EQ(target.got, (std::vector<int>{7, 9}));
  t.scene().Destroy(o);
  t.Frame();
  onPressed.Invoke();  // nothing to call: no crash
}

TEST(Random, TheSameSeedGivesTheSameNumbers) {
  engine::Random a(42), b(42), c(43);
  std::vector<float> fromA, fromB, fromC;
  for (int i = 0; i < 5; ++i) {
    fromA.push_back(a.Range(-1.0f, 1.0f));
    fromB.push_back(b.Range(-1.0f, 1.0f));
    fromC.push_back(c.Range(-1.0f, 1.0f));
  }
  EXPECT_EQ(fromA, fromB);
  EXPECT_NE(fromA, fromC);
  for (float v : fromA) {
    EXPECT_GE(v, -1.0f);
    EXPECT_LT(v, 1.0f);
  }
}

}  // namespace
