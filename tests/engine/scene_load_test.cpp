/*
 * Checks what happens around a scene load and a template copy, by having scripts log their
 * callbacks or save values outside the scene, where the test can still read them afterwards.
 * LoadSceneNow switches at once, while LoadScene leaves a request that Step carries out at the end
 * of its frame: first the requested destroys, then the unload of the old scene, then the build of
 * the new one. Copies made with Instantiate are built first and get their create and enable
 * callbacks after that.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "test_scene.hpp"

namespace {

using testing_support::Recorder;

// A class-level value written by scene 0's script while it unloads and read by scene 1's at its creation.
class Baton : public engine::Script {
 public:
  // Static, so it outlasts both scenes and keeps its value from one test to the next; a test that
  // relies on it sets it first.
  static inline int passed = 0;
  int received = -1;

 protected:
  void OnCreate() override { received = passed; }
  void OnDestroy() override { passed += 1; }
};

class LoadProbe : public engine::Script {
 public:
  // Null until the builder sets it after Add returns, so it may be used only in callbacks that
  // come later than that.
  std::vector<std::string>* log = nullptr;
  engine::Routine Forever() {
    for (;;) co_await engine::NextFrame();
  }

 protected:
  void OnStart() override { StartRoutine(Forever()); }
  void OnDisable() override { log->push_back(object().name() + ":Disable"); }
};

TEST(SceneLoad, TheLastRequestOfAFrameWinsAndHappensAtItsEnd) {
  std::vector<std::string> log;
  engine::Engine e;
  std::vector<int> built;
  for (int index : {0, 1, 2}) {
    // The index is captured by value, since the builder is kept and runs after this loop has
    // ended; the lists outside are captured by reference.
    e.RegisterScene(index, [&, index](engine::Scene& s) {
      built.push_back(index);
      s.CreateObject("scene" + std::to_string(index)).Add<LoadProbe>().log = &log;
    });
  }
  e.LoadSceneNow(0);
  // One frame lets scene 0's probe start its endless routine, so that the routine count of 0 after
  // the load proves something. Scene 2's probe has had no frame by then and has not started its
  // own.
  e.Step(20000);

  e.LoadScene(1);
  e.LoadScene(2);
  EXPECT_EQ(e.scene().buildIndex(), 0) << "a load waits for the end of the frame";
  e.Step(20000);

  EXPECT_EQ(e.scene().buildIndex(), 2);
  EXPECT_EQ(built, (std::vector<int>{0, 2}));
  EXPECT_EQ(log, (std::vector<std::string>{"scene0:Disable"}));
  EXPECT_EQ(e.routines().size(), 0u) << "unloading ends the routines of the old scene";
  EXPECT_NE(e.scene().Find("scene2"), nullptr);
  EXPECT_EQ(e.scene().Find("scene0"), nullptr);
}

// Counts the physics steps of its scene.
class StepCounter : public engine::Script {
 public:
  int steps = 0;

 protected:
  void OnPhysicsStep() override { ++steps; }
};

// A load, deferred or at once, starts the fixed step afresh: the new scene's first step comes one whole
// step after it, whatever the frames before left over, so every load of a scene plays the same.
TEST(SceneLoad, ALoadStartsTheFixedStepAfresh) {
  for (const bool deferred : {true, false}) {
    SCOPED_TRACE(deferred ? "deferred" : "at once");
    engine::Engine e;
    StepCounter* counter = nullptr;
    e.RegisterScene(0, [&](engine::Scene& s) { counter = &s.CreateObject("Counter").Add<StepCounter>(); });
    e.LoadSceneNow(0);
    e.Step(15000);  // leaves 15 ms of a 20 ms step
    if (deferred) {
      e.LoadScene(0);
      // This frame brings the time left over to 16 ms. Were it carried across the load, the 19 ms
      // below would make 35 and run a step too early; in the other branch it would be 15 + 19 =
      // 34.
      e.Step(1000);
    } else {
      e.LoadSceneNow(0);
    }
    e.Step(19000);
    EXPECT_EQ(counter->steps, 0) << "19 ms after the load";
    e.Step(1000);
    EXPECT_EQ(counter->steps, 1) << "20 ms after the load";
  }
}

TEST(SceneLoad, ProcessWideValuesWrittenDuringTheUnloadReachTheNextScene) {
  // The first script adds 1 as it is destroyed, giving 42. Had scene 1 been built before scene 0
  // was unloaded, its script would have read 41.
  Baton::passed = 41;
  engine::Engine e;
  Baton* second = nullptr;
  e.RegisterScene(0, [](engine::Scene& s) { s.CreateObject("first").Add<Baton>(); });
  e.RegisterScene(1, [&](engine::Scene& s) { second = &s.CreateObject("second").Add<Baton>(); });
  e.LoadSceneNow(0);
  e.Step(20000);
  e.LoadScene(1);
  e.Step(20000);
  EXPECT_EQ(second->received, 42);
}

TEST(SceneLoad, DestroysRequestedInTheFrameOfALoadHappenBeforeTheUnload) {
  std::vector<std::string> log;
  engine::Engine e;
  e.RegisterScene(0, [&](engine::Scene& s) {
    s.CreateObject("doomed").Add<Recorder>(log, "doomed");
    s.CreateObject("kept").Add<Recorder>(log, "kept");
  });
  e.RegisterScene(1, [](engine::Scene& s) { s.CreateObject("next"); });
  e.LoadSceneNow(0);
  // Drops the create and enable notes of the load. The destroy below is only a request: doomed
  // gets no start or frame callback, and its last two notes come after kept's frame. A 10 ms frame
  // is too short for a physics step, so none is logged.
  log.clear();
  e.scene().Destroy(*e.scene().Find("doomed"));
  e.LoadScene(1);
  e.Step(10000);
  EXPECT_EQ(log, (std::vector<std::string>{"kept:Start", "kept:Frame", "kept:LateFrame", "doomed:Disable",
                                           "doomed:Destroy", "kept:Disable", "kept:Destroy"}));
}

TEST(SceneLoad, AnUnknownBuildIndexIsAnErrorLineAndKeepsTheScene) {
  engine::Engine e;
  e.RegisterScene(0, [](engine::Scene& s) { s.CreateObject("only"); });
  e.LoadSceneNow(0);
  e.LoadScene(7);
  e.Step(20000);
  EXPECT_EQ(e.scene().buildIndex(), 0);
  EXPECT_EQ(e.log().lines().back().level, engine::DevLog::Level::Error);
}

TEST(SceneLoad, InstantiateNamesTheCopyAndWakesItAfterItsBuild) {
  std::vector<std::string> log;
  testing_support::TestEngine t;
  const engine::ObjectTemplate panel{"Panel", [&](engine::SceneObject& o) {
                                       o.Add<Recorder>(log, "copy");
                                       EXPECT_TRUE(log.empty());
                                     }};
  engine::SceneObject& copy = t.scene().Instantiate(panel);
  EXPECT_EQ(copy.name(), "Panel(Clone)");
  EXPECT_EQ(log, (std::vector<std::string>{"copy:Create", "copy:Enable"}));
}

// Records where its object stood when each callback ran.
class PoseRecorder : public engine::Script {
 public:
  explicit PoseRecorder(std::vector<glm::vec3>& seen) : seen_(seen) {}

 protected:
  void OnCreate() override { seen_.push_back(object().position()); }
  void OnEnable() override { seen_.push_back(object().position()); }

 private:
  std::vector<glm::vec3>& seen_;
};

TEST(SceneLoad, APosedCopyStandsAtItsPoseBeforeAnyOfItsCallbacks) {
  std::vector<glm::vec3> seen;
  testing_support::TestEngine t;
  engine::SceneObject& holder = t.scene().CreateObject("holder");
  holder.SetPosition({10, 0, 0});
  const engine::ObjectTemplate panel{"Panel", [&](engine::SceneObject& o) {
                                       o.SetLocalPosition({5, 5, 5});  // the template's own pose is replaced
                                       o.Add<PoseRecorder>(seen);
                                     }};
  const glm::quat turned = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
  // The pose passed in is in world space: under a holder at x = 10, a copy at world x = 1 has the
  // local x 1 - 10 = -9.
  engine::SceneObject& copy = t.scene().Instantiate(panel, {1, 2, 3}, turned, &holder);
  EXPECT_EQ(seen, (std::vector<glm::vec3>{{1, 2, 3}, {1, 2, 3}}));
  EXPECT_EQ(copy.parent(), &holder);
  EXPECT_NEAR(copy.localPosition().x, -9.0f, 1e-5f);
  EXPECT_NEAR(glm::dot(copy.rotation(), turned), 1.0f, 1e-6f);
}

TEST(SceneLoad, ARootCopyMadeWhileAnotherTemplateIsBuiltWakesWithIt) {
  std::vector<std::string> log;
  testing_support::TestEngine t;
  const engine::ObjectTemplate inner{"Inner", [&](engine::SceneObject& o) { o.Add<Recorder>(log, "inner"); }};
  const engine::ObjectTemplate outer{"Outer", [&](engine::SceneObject& o) {
                                       o.Add<Recorder>(log, "outer");
                                       o.scene().Instantiate(inner);  // a root of its own
                                     }};
  t.scene().Instantiate(outer);
  // The inner copy waits for the outer build to finish and wakes after the outer one, though it is
  // no child of it.
  EXPECT_EQ(log, (std::vector<std::string>{"outer:Create", "outer:Enable", "inner:Create", "inner:Enable"}));
  t.Frame();
  EXPECT_NE(std::find(log.begin(), log.end(), "inner:Frame"), log.end());
}

}  // namespace
