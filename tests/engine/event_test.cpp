#include <gtest/gtest.h>

#include "engine/event.hpp"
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

// A binding list is walked as it was when the call began: one cleared or added during it counts from the
// next call on, also for a call nested in it.
TEST(Event, AnActionListCallsTheBindingsItStartedWith) {
  engine::ActionList list;
  std::vector<std::string> calls;
  int depth = 0;
  list.Add([&] {
    calls.push_back("a");
    if (depth++ > 0) return;
    list.Clear();
    list.Add([&] { calls.push_back("late"); });
    list.Invoke();
  });
  list.Add([&] { calls.push_back("b"); });
  list.Invoke();
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "late", "b"}));
  EXPECT_EQ(list.size(), 1u);
  calls.clear();
  list.Invoke();
  EXPECT_EQ(calls, (std::vector<std::string>{"late"}));
}

struct Target : engine::Script {
  std::vector<int> got;
  void Take(int v) { got.push_back(v); }
};

TEST(Event, ABindingCallsItsOperationWithTheFixedArgumentUntilTheTargetIsGoneAndItsOwnerSaysSoOnce) {
  testing_support::TestEngine t;
  engine::SceneObject& o = t.scene().CreateObject("target");
  auto& target = o.Add<Target>();
  auto& owner = t.scene().CreateObject("Button").Add<Target>();
  int plain = 0;
  engine::ActionList onPressed;
  onPressed.Add([&plain] { ++plain; });  // no target of its own: always runs
  onPressed.Add(engine::Bind(target, &Target::Take, 7));
  onPressed.Add(engine::Bind(target, &Target::Take, 9));
  onPressed.Invoke(owner, "onPressed");
  EXPECT_EQ(target.got, (std::vector<int>{7, 9}));
  EXPECT_TRUE(t.engine.log().lines().empty());
  t.scene().Destroy(o);
  t.Frame();
  onPressed.Invoke(owner, "onPressed");  // nothing to call: no crash
  onPressed.Invoke(owner, "onPressed");
  EXPECT_EQ(plain, 3);
  EXPECT_EQ(t.engine.log().Texts(), (std::vector<std::string>{"'Button': onPressed[1] is not set",
                                                              "'Button': onPressed[2] is not set"}));
}

// Subscribes to the event in every OnEnable and notes each call; may disable another listener when called.
struct Listener : engine::Script {
  Listener(engine::Event<int>& event, std::vector<std::string>& calls, std::string name)
      : event(&event), calls(&calls), name(std::move(name)) {}
  engine::Event<int>* event;
  std::vector<std::string>* calls;
  std::string name;
  Listener* disableWhenCalled = nullptr;
  void Heard(int v) {
    calls->push_back(name + " " + std::to_string(v));
    if (disableWhenCalled != nullptr) disableWhenCalled->SetEnabled(false);
  }

 protected:
  void OnEnable() override { event->Subscribe(*this, &Listener::Heard); }
};

class ScriptSubscription : public ::testing::Test {
 protected:
  Listener& Add(const std::string& name) {
    return t.scene().CreateObject(name).Add<Listener>(event, calls, name);
  }
  std::vector<std::string> Raise(int v) {
    calls.clear();
    event.Raise(v);
    return calls;
  }

  engine::Event<int> event;
  std::vector<std::string> calls;
  testing_support::TestEngine t;
};

TEST_F(ScriptSubscription, LastsForOneEnabledSpanSoAReEnableNeverDoublesACall) {
  Listener& a = Add("a");
  Add("b");
  EXPECT_EQ(Raise(1), (std::vector<std::string>{"a 1", "b 1"}));
  a.SetEnabled(false);
  EXPECT_EQ(Raise(2), (std::vector<std::string>{"b 2"}));
  EXPECT_EQ(event.listenerCount(), 1u);
  a.SetEnabled(true);  // subscribes again, now after b
  a.object().SetActive(false);
  a.object().SetActive(true);
  EXPECT_EQ(Raise(3), (std::vector<std::string>{"b 3", "a 3"}));
  EXPECT_EQ(event.listenerCount(), 2u);
}

TEST_F(ScriptSubscription, IsDroppedAtTheDestroyRequestAndWhenItsListenerIsDisabledMidRaise) {
  Listener& a = Add("a");
  Listener& b = Add("b");
  Listener& c = Add("c");
  a.disableWhenCalled = &b;  // b stood in the snapshot of this raise, yet is not called
  EXPECT_EQ(Raise(1), (std::vector<std::string>{"a 1", "c 1"}));
  t.scene().Destroy(c.object());
  EXPECT_EQ(Raise(2), (std::vector<std::string>{"a 2"})) << "c is to be destroyed at the end of the frame";
  t.Frame();
  EXPECT_EQ(Raise(3), (std::vector<std::string>{"a 3"}));
}

TEST_F(ScriptSubscription, AListenerThatIsNotEnabledSubscribesNothing) {
  Listener& a = Add("a");
  a.SetEnabled(false);
  EXPECT_EQ(event.Subscribe(a, &Listener::Heard), 0u);
  engine::SceneObject& inactive = t.scene().CreateObject("inactive");
  inactive.SetActive(false);
  auto& sleeper = inactive.Add<Listener>(event, calls, "sleeper");
  EXPECT_EQ(event.Subscribe(sleeper, [&](int) { calls.push_back("sleeper"); }), 0u);
  EXPECT_EQ(Raise(1), std::vector<std::string>{});
}

}  // namespace
